// The plain text face a screen falls back on when the system has none of the families
// it names, from the font lists of real systems.
#include "ui/plain_face.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(PlainFace, TheFirstCommonTextFaceElseTheFirstFaceMadeForText) {
    const struct {
        const char* system;
        QStringList installed;
        const char* plain;
    } rows[] = {
        {"Windows 11",
         {"Arial", "Calibri", "Microsoft Sans Serif", "Segoe UI", "Tahoma"},
         "Microsoft Sans Serif"},
        {"a Windows without Microsoft Sans Serif", {"Segoe UI", "Tahoma", "Arial"}, "Arial"},
        {"wine with only the Linux fonts",
         {"DejaVu Math TeX Gyre", "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif",
          "Noto Sans CJK TC"},
         "DejaVu Sans"},
        {"faces for formulas, symbols and code before a CJK face",
         {"DejaVu Math TeX Gyre", "Marlett", "Noto Sans Mono CJK TC", "Symbol", "Wingdings",
          "Noto Sans CJK TC"},
         "Noto Sans CJK TC"},
        {"faces for code, terminals and pictures before another",
         {"Courier New", "Fixedsys", "Terminal", "Segoe UI Emoji", "Bahnschrift"},
         "Bahnschrift"},
        {"names in another case", {"dejavu sans"}, "DejaVu Sans"},
        {"no face for text", {"DejaVu Math TeX Gyre", "Webdings"}, ""},
        {"no fonts", {}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.system);
        EXPECT_EQ(plainTextFamily(row.installed).toStdString(), row.plain);
    }
}

}  // namespace
}  // namespace kelvane
