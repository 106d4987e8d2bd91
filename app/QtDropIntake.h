#pragma once
// Qt's side of the drop-target component: registered scroll areas take drags on their viewports
// and hand each drag's notifications and data to the TDropTarget registered for that viewport.

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dropintake/BK_Drag.h"
#include "dropintake/DraggedData.h"

class QAbstractScrollArea;
class QEvent;
class QMimeData;
class QWidget;

namespace tessaline {

// A Qt drag's data as the component asks for it: local files as the file list, the first
// non-file URL as the link format's text. Reads the mime data on every call.
class MimeDraggedData : public DraggedData {
public:
    explicit MimeDraggedData(const QMimeData& mime) : mime_(mime) {}

    std::optional<std::vector<std::string>> FileList() const override;
    std::optional<std::string> FormatText(std::string_view format) const override;

private:
    std::optional<std::string> FirstLink() const;

    const QMimeData& mime_;
};

class QtDropIntake : public QObject {
public:
    // Runs one call into the component; the window passes the wrapper that reports errors.
    using Guard = std::function<void(const std::function<void()>& call)>;

    // `guard` wraps every call into the component, so that an error of its event handlers
    // never escapes into Qt's event loop; empty: the call is made directly.
    explicit QtDropIntake(TBK_Drag& drag, Guard guard = {}, QObject* parent = nullptr);

    // Makes the area's viewport a drop target of the component; the area's own drop handling
    // no longer sees drags over it.
    void Register(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run(const std::function<void()>& call) const;

    TBK_Drag& drag_;
    Guard guard_;
};

// Takes drops away from a widget, and from its viewport when it is a scroll area, so that Qt
// offers drags over it to no one.
void RefuseDrops(QWidget* widget);

} // namespace tessaline
