#pragma once

#include <QString>

class QWidget;

namespace zerv {

// A caption as it reads: its access key marks ("&" before a letter) dropped, "&&" left as it is.
QString withoutAccessMarks(QString caption);

// What a box is called on its window, as a message names it: its accessible name, else the label
// the user reads beside it (its buddy, its form row's label, the label at its left or above it in
// a grid, the label before it in a row, a closing colon dropped), else the page of the tab it
// stands on alone; a cell editor takes its column's heading. A label that several boxes of the
// window share ("Minutes") is told apart by the heading over its group ("Parent Process Time
// (Minutes)"). Empty when none is found.
QString boxCaption(const QWidget *box);

} // namespace zerv
