#include "app/window_report.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

namespace kelvane {

WindowReport::WindowReport(const std::vector<QWidget*>& windows, std::FILE* out) : out_(out) {
    for (QWidget* window : windows) {
        window->installEventFilter(this);
    }
}

bool WindowReport::eventFilter(QObject* watched, QEvent* event) {
    // Spontaneous show and hide events come from the window system (minimising,
    // desktop switches); only the program's own showing and hiding is reported.
    if (!event->spontaneous() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        std::fprintf(out_, "%s %s\n", event->type() == QEvent::Show ? "shown" : "hidden",
                     qPrintable(watched->objectName()));
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && window != nullptr) {
            for (const QLineEdit* field : window->findChildren<QLineEdit*>()) {
                if (field->isVisibleTo(window) && !field->objectName().isEmpty()) {
                    // In the screen's own pixels, as a screenshot has them at any scaling.
                    const qreal scale = field->devicePixelRatioF();
                    const QRect place(field->mapToGlobal(QPoint(0, 0)) * scale,
                                      field->size() * scale);
                    std::fprintf(out_, "field %s %d %d %d %d\n", qPrintable(field->objectName()),
                                 place.x(), place.y(), place.width(), place.height());
                }
            }
        }
        std::fflush(out_);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kelvane
