#include "app/QtDropIntake.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QString>
#include <QStringDecoder>
#include <QUrl>
#include <QWidget>

namespace tessaline {
namespace {

// A non-file URL as written in the drag, or nothing for a file URL, a blank or a comment line.
std::optional<std::string> LinkLine(QByteArray line) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#')) return std::nullopt;
    const QUrl url = QUrl::fromEncoded(line);
    if (!url.isValid() || url.isLocalFile()) return std::nullopt;
    return line.toStdString();
}

// text/x-moz-url and _NETSCAPE_URL: URL and title lines taking turns.
std::optional<std::string> LinkFromPairs(const QByteArray& text) {
    const auto lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        if (auto link = LinkLine(lines[i])) return link;
    }
    return std::nullopt;
}

// Browsers write text/x-moz-url in UTF-16, in the machine's order unless a byte-order mark says
// otherwise; text without any zero byte can only be 8-bit.
QByteArray MozUrlText(const QByteArray& data) {
    if (data.size() % 2 != 0 || !data.contains('\0')) return data;
    QStringDecoder decode(QStringConverter::Utf16);
    QString text = decode(data);
    while (text.endsWith(QChar(u'\0'))) text.chop(1);
    return text.toUtf8();
}

// text/uri-list: one URL a line, '#' starting a comment.
std::optional<std::string> LinkFromUriList(const QByteArray& list) {
    for (const auto& line : list.split('\n')) {
        if (auto link = LinkLine(line)) return link;
    }
    return std::nullopt;
}

void Answer(QDropEvent& event, DropAnswer answer) {
    if (answer.Result == DropResult::Ok && answer.Effect == DropEffect::Copy) {
        // Qt falls back to the source's default action when the source does not offer a copy.
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

} // namespace

std::optional<std::vector<std::string>> MimeDraggedData::FileList() const {
    std::vector<std::string> files;
    for (const QUrl& url : mime_.urls()) {
        // The path's own bytes: a name that is no UTF-8 (CP949 from an archive, say) arrives
        // percent-encoded and would not survive a trip through a QString.
        if (url.isLocalFile())
            files.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    }
    if (files.empty()) return std::nullopt;
    return files;
}

std::optional<std::string> MimeDraggedData::FormatText(std::string_view format) const {
    if (format != kLinkFormat) return std::nullopt;
    return FirstLink();
}

std::optional<std::string> MimeDraggedData::FirstLink() const {
    if (mime_.hasFormat(QStringLiteral("text/x-moz-url"))) {
        if (auto link = LinkFromPairs(MozUrlText(mime_.data(QStringLiteral("text/x-moz-url"))))) return link;
    }
    if (mime_.hasFormat(QStringLiteral("_NETSCAPE_URL"))) {
        if (auto link = LinkFromPairs(mime_.data(QStringLiteral("_NETSCAPE_URL")))) return link;
    }
    if (auto link = LinkFromUriList(mime_.data(QStringLiteral("text/uri-list")))) return link;
    // Mime data that answers only the URL list itself, not its text.
    for (const QUrl& url : mime_.urls()) {
        if (auto link = LinkLine(url.toEncoded())) return link;
    }
    return std::nullopt;
}

QtDropIntake::QtDropIntake(TBK_Drag& drag, Guard guard, QObject* parent)
    : QObject(parent),
      drag_(drag),
      guard_(std::move(guard)) {}

void QtDropIntake::Register(QAbstractScrollArea* area) {
    QWidget* viewport = area->viewport();
    drag_.RegisterTarget(viewport);
    // Qt hands a drag to the innermost widget under the pointer that accepts drops. The area
    // passes its setting on to the viewport, so the viewport's comes last.
    area->setAcceptDrops(true);
    viewport->setAcceptDrops(true);
    viewport->installEventFilter(this);
}

bool QtDropIntake::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop) {
        return QObject::eventFilter(watched, event);
    }
    auto* viewport = qobject_cast<QWidget*>(watched);
    TDropTarget* target = viewport ? drag_.TargetOf(viewport) : nullptr;
    if (!target) return QObject::eventFilter(watched, event);

    // An answer that a failed handler never gave stays a refusal.
    DropAnswer answer{DropResult::Refused, DropEffect::None};
    switch (type) {
    case QEvent::DragEnter: {
        auto& drag = static_cast<QDragEnterEvent&>(*event);
        Run([&] { answer = target->DragEnter(MimeDraggedData(*drag.mimeData())); });
        Answer(drag, answer);
        break;
    }
    case QEvent::DragMove:
        Run([&] { answer = target->DragOver(); });
        Answer(static_cast<QDragMoveEvent&>(*event), answer);
        break;
    case QEvent::DragLeave:
        Run([&] { target->DragLeave(); });
        event->accept();
        break;
    default: {
        auto& drop = static_cast<QDropEvent&>(*event);
        Run([&] { answer = target->Drop(MimeDraggedData(*drop.mimeData())); });
        Answer(drop, answer);
        break;
    }
    }
    // The widget's own drop handling (a text edit inserting the dragged text) must not run.
    return true;
}

void QtDropIntake::Run(const std::function<void()>& call) const {
    if (guard_) {
        guard_(call);
    } else {
        call();
    }
}

void RefuseDrops(QWidget* widget) {
    widget->setAcceptDrops(false);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) area->viewport()->setAcceptDrops(false);
}

} // namespace tessaline
