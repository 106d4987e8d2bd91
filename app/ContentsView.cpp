/*
 * Fills a two-column tree with chapter titles and their first words, nesting each chapter under
 * the nearest earlier chapter of a smaller level. Each item keeps its chapter's line number, so a
 * click or Enter can emit that line through chapterChosen.
 */
#include "app/ContentsView.h"

#include <QHeaderView>
#include <utility>

#include "app/Look.h"
#include "app/WidgetFactory.h"

namespace tessaline {
namespace {

// The role under which column 0 holds the chapter's line number.
constexpr int kLineRole = Qt::UserRole;
// The first words, quieter than the titles they follow.
const QColor kFirstWordsInk{0x2E, 0x30, 0x2C};

} // namespace

ContentsView::ContentsView(QWidget* parent) : QTreeWidget(parent) {
    setFrameShape(QFrame::NoFrame);
    setFont(look::UiFont());
    SetContentColours(this, look::kPreview, look::kInk);
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Both itemClicked and itemActivated lead here, so a click and Enter choose alike.
    auto choose = [this](QTreeWidgetItem* item) {
        if (item) emit chapterChosen(item->data(0, kLineRole).value<qulonglong>());
    };
    connect(this, &QTreeWidget::itemClicked, this, choose);
    connect(this, &QTreeWidget::itemActivated, this, choose);
}

void ContentsView::Show(const std::vector<books::ChapterEntry>& chapters) {
    clear();
    // The entries a later one may nest under: each shallower than the one after it.
    std::vector<std::pair<int, QTreeWidgetItem*>> open;
    QList<QTreeWidgetItem*> top;
    for (const books::ChapterEntry& chapter : chapters) {
        while (!open.empty() && open.back().first >= chapter.Level) open.pop_back();
        auto* item =
            new QTreeWidgetItem({QString::fromStdString(chapter.Title), QString::fromStdString(chapter.FirstWords)});
        item->setData(0, kLineRole, QVariant::fromValue<qulonglong>(chapter.Line));
        item->setForeground(1, kFirstWordsInk);
        if (open.empty()) top.append(item);
        else
            open.back().second->addChild(item);
        open.emplace_back(chapter.Level, item);
    }
    // Top-level items are added together after the loop; children were attached to their parents
    // as they came.
    addTopLevelItems(top);
    // Room for the branches only where something nests.
    setRootIsDecorated(topLevelItemCount() < static_cast<int>(chapters.size()));
    expandAll();
}

} // namespace tessaline
