/*
 * Mirrors the FileQueue in a Qt list view. QueueListModel keeps a copy of the queue's paths in
 * shown_, gives the reader-facing form for display and the raw bytes under kPathRole, and
 * QueueRowDelegate paints each row from those bytes. PullSelection and PushQueue copy selection
 * and focus between Qt's selection model and the queue. PushQueue reloads the model first, so row
 * numbers in the queue and the view agree.
 */
#include "app/QueueView.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPainter>
#include <QSignalBlocker>

#include "app/Glyphs.h"
#include "app/Look.h"
#include "textfile/ShownNames.h"

namespace tessaline {

int QueueListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant QueueListModel::data(const QModelIndex& index, int role) const {
    // A row past shown_ gives an empty QVariant, not an out-of-range read.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const std::string& path = shown_[static_cast<std::size_t>(index.row())];
    // The path as a reader reads it; the bytes themselves too.
    if (role == Qt::DisplayRole) return QString::fromStdString(ShownPath(path));
    if (role == kPathRole) return QByteArray::fromStdString(path);
    return {};
}

bool QueueListModel::Reload() {
    // When the paths are unchanged, only dataChanged over all rows is sent, which keeps the scroll
    // position. An empty list signals nothing, which avoids an index of -1.
    if (shown_ == queue_.Paths()) {
        if (!shown_.empty()) emit dataChanged(index(0), index(rowCount() - 1));
        return false;
    }
    beginResetModel();
    shown_ = queue_.Paths();
    endResetModel();
    return true;
}

QueueRowDelegate::QueueRowDelegate(std::function<const std::string&()> currentFile, std::function<bool()> shortenNames,
                                   QObject* parent)
    : QStyledItemDelegate(parent),
      currentFile_(std::move(currentFile)),
      shortenNames_(std::move(shortenNames)) {}

QSize QueueRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), kQueueRowHeight};
}

void QueueRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The raw bytes are used, so the current-file comparison and the shortening work on the real
    // path, not on its display form.
    const std::string path = index.data(kPathRole).toByteArray().toStdString();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor background = selected ? look::kLightText : look::kWindow;
    const QColor text = selected ? look::kWindow : look::kLightText;
    const QRect row = option.rect;

    painter->save();
    painter->fillRect(row, background);
    const Glyph mark = path == currentFile_() ? Glyph::MarkedSheet : Glyph::Sheet;
    painter->drawPixmap(row.left() + 1, row.top(), GlyphPixmap(mark));

    const QFontMetrics metrics(option.font);
    std::string shown = path;
    if (shortenNames_()) {
        // The budget is the row width minus the indent; for example, a 200-pixel row leaves 182
        // pixels. Each candidate is measured as it would be displayed, in the row's font.
        shown = ShortenForRow(path, row.width() - kQueueTextIndent, [&](std::string_view candidate) {
            return metrics.horizontalAdvance(QString::fromStdString(ShownPath(candidate)));
        });
    }
    painter->setFont(option.font);
    painter->setPen(text);
    painter->drawText(QRect(row.left() + kQueueTextIndent, row.top(), row.width() - kQueueTextIndent, row.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QString::fromStdString(ShownPath(shown)));
    painter->restore();
}

void PullSelection(const QListView& view, FileQueue& queue) {
    const QItemSelectionModel* selection = view.selectionModel();
    // Every queue row's flag is set explicitly, so rows the view no longer selects are cleared in
    // the queue.
    for (std::size_t row = 0; row < queue.Size(); ++row)
        queue.SetSelected(row, selection->isRowSelected(static_cast<int>(row), {}));
    const QModelIndex current = selection->currentIndex();
    // With no current index, the queue keeps its earlier focus.
    if (current.isValid()) queue.SetFocused(static_cast<std::size_t>(current.row()));
}

void PushQueue(QListView& view, QueueListModel& model, const FileQueue& queue) {
    QItemSelectionModel* selection = view.selectionModel();
    // While the blocker lives, the selection changes below do not trigger PullSelection or
    // quick-open.
    const QSignalBlocker quiet(selection);
    model.Reload();
    QItemSelection chosen;
    for (std::size_t row = 0; row < queue.Size(); ++row) {
        if (!queue.IsSelected(row)) continue;
        const QModelIndex index = model.index(static_cast<int>(row));
        chosen.select(index, index);
    }
    // ClearAndSelect with an empty selection clears the view's selection.
    selection->select(chosen, QItemSelectionModel::ClearAndSelect);
    if (const auto focused = queue.Focused())
        selection->setCurrentIndex(model.index(static_cast<int>(*focused)), QItemSelectionModel::NoUpdate);
    view.viewport()->update();
}

} // namespace tessaline
