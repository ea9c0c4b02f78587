#include "ui/plain_face.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace kelvane {

namespace {

// Text faces that Windows, or a Linux font package, usually has, the design's own first.
const QStringList kCommonTextFaces{
    "Microsoft Sans Serif", "Arial",       "Tahoma",   "Segoe UI", "Verdana",
    "Liberation Sans",      "DejaVu Sans", "Noto Sans"};

// Words in the names of faces made for something other than running text.
const QStringList kNotForText{"Math", "Symbol",   "Dings",    "Marlett", "Webdings",
                              "Mono", "Fixedsys", "Terminal", "Courier", "Emoji"};

bool forText(const QString& family) {
    for (const QString& word : kNotForText) {
        if (family.contains(word, Qt::CaseInsensitive)) {
            return false;
        }
    }
    return !family.isEmpty();
}

#ifdef Q_OS_WIN
bool installed(const QString& family) {
    return QFontDatabase::hasFamily(family) && QFontDatabase::isSmoothlyScalable(family);
}

// The system's plain text face, looked for once and only when a screen needs it: every
// family's styles are loaded to know whether it scales.
QString systemPlainFace() {
    static const QString plain = [] {
        QStringList families;
        for (const QString& family : QFontDatabase::families()) {
            if (QFontDatabase::isSmoothlyScalable(family)) {
                families << family;
            }
        }
        return plainTextFamily(families);
    }();
    return plain;
}
#endif

}  // namespace

QString plainTextFamily(const QStringList& installed) {
    for (const QString& face : kCommonTextFaces) {
        if (installed.contains(face, Qt::CaseInsensitive)) {
            return face;
        }
    }
    for (const QString& face : installed) {
        if (forText(face)) {
            return face;
        }
    }
    return {};
}

QStringList withPlainFace(QStringList families) {
#ifdef Q_OS_WIN
    for (const QString& family : families) {
        if (installed(family)) {
            return families;
        }
    }
    if (!systemPlainFace().isEmpty()) {
        families << systemPlainFace();
    }
#endif
    return families;
}

void usePlainFaceForSystemFont() {
#ifdef Q_OS_WIN
    QFont font = QApplication::font();
    const QString drawn = QFontInfo(font).family();
    if (plainTextFamily({drawn}) == drawn) {
        return;
    }
    if (!systemPlainFace().isEmpty()) {
        font.setFamilies({systemPlainFace()});
        QApplication::setFont(font);
    }
#endif
}

}  // namespace kelvane
