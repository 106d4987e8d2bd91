#pragma once
// The window's colours and fonts. NanumGothic stands in for the design's Latin UI fonts
// because it also has the Hangul the captions need.

#include <QColor>
#include <QFont>

namespace tessaline::look {

inline const QColor kWindow{0x40, 0x46, 0x3C};
inline const QColor kTitleBar{0x5A, 0x6A, 0x50};
inline const QColor kLightText{0xD7, 0xDE, 0xD3};
inline const QColor kPreview{0x68, 0x6A, 0x65};
inline const QColor kGold{0xC3, 0xB5, 0x51};
inline const QColor kTabStrip{0x3D, 0x3D, 0x3D};
inline const QColor kInk{0x00, 0x00, 0x00};

inline QFont UiFont(bool bold = false) {
    QFont font(QStringLiteral("NanumGothic"), 8);
    font.setBold(bold);
    return font;
}

} // namespace tessaline::look
