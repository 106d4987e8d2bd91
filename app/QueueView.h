#pragma once
// The queue list on screen: a view of the file queue whose rows carry the current-file mark
// and, when asked, names shortened to the list's width. The queue itself, its selection and
// its focus live in FileQueue; this keeps the view and the queue in step both ways.

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <functional>
#include <string>

#include "documents/FileQueue.h"

namespace tessaline {

// A row's path as its bytes (QByteArray); the display role shows it with invalid bytes visible.
inline constexpr int kPathRole = Qt::UserRole + 1;

class QueueListModel : public QAbstractListModel {
public:
    explicit QueueListModel(const FileQueue& queue, QObject* parent = nullptr)
        : QAbstractListModel(parent),
          queue_(queue) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Catches up with the queue: false when its entries are those already shown, which then
    // only need repainting (a reload would lose the scroll position).
    bool Reload();

private:
    const FileQueue& queue_;
    std::vector<std::string> shown_;
};

// Draws one row: background and text colours (swapped when selected), the mark, the name.
class QueueRowDelegate : public QStyledItemDelegate {
public:
    QueueRowDelegate(std::function<const std::string&()> currentFile, std::function<bool()> shortenNames,
                     QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<const std::string&()> currentFile_;
    std::function<bool()> shortenNames_;
};

inline constexpr int kQueueRowHeight = 18;
inline constexpr int kQueueTextIndent = 18;

// Copies the view's selection and focus into the queue.
void PullSelection(const QListView& view, FileQueue& queue);
// Brings the view up to the queue, its selection and focus included, without raising the
// view's selection signals.
void PushQueue(QListView& view, QueueListModel& model, const FileQueue& queue);

} // namespace tessaline
