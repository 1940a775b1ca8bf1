#include "gui/widget.h"

void Widget::UpdateLayout() {
    rect = IntRect{x, y, x + w, y + h};
    Layout();
}
