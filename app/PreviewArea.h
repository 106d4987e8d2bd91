#pragma once
// The preview area: the tab strip ("원본", "변환", "설정", "목차") over the two read-only panes for
// the source and the converted text, and the converted text's table of contents. Filling a pane
// reports on the status line, and a pane that already holds the whole text is not filled again.
// A tab chosen is told to the window, before the strip shows it.

#include <QFrame>
#include <QMargins>
#include <array>
#include <string>
#include <vector>

#include "app/AnchorLayout.h"
#include "app/TextViewer.h"
#include "books/ChapterList.h"
#include "documents/Shell.h"
#include "textfile/PrivateCharacters.h"

class QTabBar;

namespace tessaline {

class ContentsView;
class QtDropIntake;

enum class Tab { Source = 0, Converted = 1, Settings = 2, Contents = 3 };

class PreviewArea : public QFrame {
    Q_OBJECT
public:
    PreviewArea(Shell& shell, QWidget* window);

    // Turns the strip to `tab`, which is told as if it had been clicked.
    void SelectTab(Tab tab);
    Tab CurrentTab() const;
    // Files dropped onto the source pane come through `intake`; the converted pane takes none.
    void TakeDropsThrough(QtDropIntake& intake);

    // Shows a CP949 text in its pane and makes that pane the visible one; an empty text changes
    // nothing. With `fastPreview` a long text shows only its beginning. A `lasting` text (the
    // document's own, alive as long as the window) is shown where it is; any other is copied.
    void ShowTxt(const std::string& text, Pane pane, bool fastPreview, bool lasting);
    // Puts line `line` of `text`, shown in its pane, at the pane's top; a cut preview without
    // that line gives way to the whole text.
    void ShowLine(const std::string& text, Pane pane, std::size_t line, bool lasting);
    // Fills the table of contents, which the tab "목차" shows over the panes, and says how many
    // chapters it lists.
    void ShowContents(const std::vector<books::ChapterEntry>& chapters);
    // Empties both panes, so that the next ShowTxt fills its pane again.
    void Empty();
    // While the settings page lies over the panes, Tab does not reach them.
    void SetCovered(bool covered);
    // The table of the document whose texts the panes show: the characters CP949 lacks.
    void UseCharacters(const PrivateCharacters& characters) { characters_ = &characters; }
    // The reaction to "워드랩 미리보기": both panes wrap long lines, or scroll sideways.
    void ApplyWordwrap(bool wrap);

    // Where the panes lie, in the coordinates of `widget`.
    QRect PaneGeometryIn(QWidget* widget) const;

    void Place(const QRect& region);

signals:
    void tabChosen(Tab tab);
    // A chapter of the table of contents was chosen: the line its title stands on.
    void chapterChosen(std::size_t line);

private:
    TextViewer* PaneOf(Pane pane) const { return panes_[static_cast<std::size_t>(pane)]; }

    Shell& shell_;
    QTabBar* tabs_;
    std::array<TextViewer*, 2> panes_;
    ContentsView* contents_;
    // Whether each pane shows a whole text, not a cut one with its note, and the table it was
    // shown with: the same bytes may stand for other characters now.
    std::array<bool, 2> whole_{};
    std::array<PrivateCharacters, 2> heldCharacters_;
    const PrivateCharacters* characters_ = &kNoCharacters;
    static inline const PrivateCharacters kNoCharacters;
    AnchorLayout anchors_;
    QMargins paneMargins_; // the panes' place inside the area, which anchors keep
};

} // namespace tessaline
