#pragma once
// The list of the tab "목차": the chapters of the converted text, nested by level, each with its
// first words. Choosing one (a click, or Enter) tells the line its title stands on.

#include <QTreeWidget>
#include <cstddef>
#include <vector>

#include "books/ChapterList.h"

namespace tessaline {

class ContentsView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ContentsView(QWidget* parent = nullptr);

    void Show(const std::vector<books::ChapterEntry>& chapters);

signals:
    void chapterChosen(std::size_t line);
};

} // namespace tessaline
