#include "forms/scrollingcolumn.h"

#include <QLayout>
#include <QScrollBar>
#include <QStyle>

namespace zerv {

ScrollingColumn::ScrollingColumn(QLayout *column, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    // Tab goes to its controls, never to the column itself; it scrolls to the control it reaches.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto *controls = new QWidget;
    column->setContentsMargins(0, 0, 0, 0);
    controls->setLayout(column);
    setWidget(controls);
    viewport()->setAutoFillBackground(false);
    controls->setAutoFillBackground(false);
}

int ScrollingColumn::barWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
}

QSize ScrollingColumn::sizeHint() const
{
    const QSize controls = widget()->sizeHint();
    return {controls.width() + barWidth(), controls.height()};
}

QSize ScrollingColumn::minimumSizeHint() const
{
    // As narrow as the controls allow beside the bar; as short as one line of them.
    return {widget()->minimumSizeHint().width() + barWidth(), fontMetrics().height()};
}

} // namespace zerv
