#pragma once

#include <QScrollArea>

class QLayout;

namespace zerv {

// A column of controls beside a window's drawing that scrolls up and down when the window is too
// short for it (a taller screen font), so that the window keeps its size instead of growing to
// the column's height. It keeps room for its scroll bar beside the controls, so they never narrow
// when the bar shows; while it is hidden they take that room. It draws no frame or background of
// its own: the controls stand on the window.
class ScrollingColumn : public QScrollArea
{
public:
    ScrollingColumn(QLayout *column, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int barWidth() const;
};

} // namespace zerv
