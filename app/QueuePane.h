#pragma once
// The queue column: the caption, the quick-open check box and the list of queued files with its
// menu and keys. It owns the file queue and its commands, tidies the list before painting when
// asked to, and keeps the list and the queue in step.

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "app/AnchorLayout.h"
#include "documents/FileQueue.h"
#include "documents/QueueCommands.h"

class QAction;
class QListView;
class QMenu;

namespace tessaline {

class OptionControls;
class QtDropIntake;
class QueueListModel;

// The menu's items, in the order it shows them.
enum class QueueItem { Open, Append, QuickSave, JoinSelected, ShortenNames, MoveUp, MoveDown, Remove, TidyMissing };

class QueuePane : public QWidget {
    Q_OBJECT
public:
    QueuePane(DocumentState& document, DocumentCommands& commands, OptionControls& options, Shell& shell,
              QWidget* window);

    FileQueue& Entries() { return queue_; }
    // Files dropped onto the list come through `intake`.
    void TakeDropsThrough(QtDropIntake& intake);

    // Shows the queue as it now is (the current-file mark follows the document).
    void Redraw();
    // Scrolls the focused row into view.
    void ShowFocused();
    // After the quick-open check box changed: a change of the selection opens the focused entry
    // only while it is checked.
    void FollowQuickOpen();

    // The toolbar's "Add..." and "Process Queue", and files dropped onto the window.
    void AddFromDialog();
    void ProcessQueue();
    void AddDropped(const std::vector<std::string>& names);
    // Files named on the command line, which also reports names of nothing.
    void AddNamed(const std::vector<std::string>& names);

    void Place(const QRect& region);

signals:
    // A quick save or the batch asked for the backup folder, as none was set, and got one.
    void backupFolderChosen(const std::string& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* Item(QueueItem item) const { return items_[static_cast<std::size_t>(item)]; }
    void CreateMenu();
    void Wire();

    // Every queue command starts from the list's selection and leaves the list showing the queue.
    template <typename Command>
    void OnQueue(Command&& command);
    // Runs a command that disposes of originals; a backup folder it chose is reported.
    template <typename Command>
    void Disposing(Command&& command);
    void TidyBeforePainting();
    void KeyPressed(int key, Qt::KeyboardModifiers modifiers);
    void ItemChosen(QueueItem item);

    DocumentState& document_;
    OptionControls& options_;
    Shell& shell_;
    FileQueue queue_;
    QueueCommands commands_;
    QListView* list_;
    QueueListModel* model_;
    QMenu* menu_;
    std::array<QAction*, 9> items_{};
    QMetaObject::Connection quickOpen_;
    int redraws_ = 0; // so that a command is redrawn once, by itself or after it
    AnchorLayout anchors_;
};

} // namespace tessaline
