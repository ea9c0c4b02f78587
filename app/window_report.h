// --report-windows: prints a line to standard output each time one of the program's
// windows is shown or hidden ("shown TForm3", "hidden TForm8"), so that a script or
// an end-to-end test can follow the program from the splash to the transmitter screen.
// After a shown line comes the place on the screen of each edit field the window shows
// ("field Edi3 264 556 115 21": x, y, width, height in the screen's pixels), so that a
// script can look in a screenshot at the values the fields draw. The fields are those
// of the page that is current as the window shows.
#pragma once

#include <QObject>
#include <cstdio>
#include <vector>

class QWidget;

namespace kelvane {

class WindowReport final : public QObject {
    Q_OBJECT
  public:
    WindowReport(const std::vector<QWidget*>& windows, std::FILE* out);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::FILE* out_;
};

}  // namespace kelvane
