#pragma once

#include "forms/fieldbinding.h"
#include "forms/onetextwindow.h"

namespace zerv {

// The notes of a link as a notes window showed them: the row (none when there was no link), the
// text box, and the text that stood for no notes.
struct ShownLinkNotes
{
    RecordValues row;
    ShownBoxes box;
    QString placeholder;
};

// The notes on the link between a department and a process (opened with the department and the
// process); Print reports the link through the catalogue report.
class frmDeptProcessDescription : public OneTextWindow
{
    Q_OBJECT
public:
    explicit frmDeptProcessDescription(QWidget *parent = nullptr);
    bool print();

protected:
    void readText() override;
    void writeText() override;

private:
    ShownLinkNotes m_shown;
};

// The notes on the swim lane a department holds in a process's model (opened with the lane owner's
// department and the process); the text editor stays open beside the window.
class frmDeptSwimLaneNotes : public OneTextWindow
{
    Q_OBJECT
public:
    explicit frmDeptSwimLaneNotes(QWidget *parent = nullptr);

protected:
    void readText() override;
    void writeText() override;

private:
    ShownLinkNotes m_shown;
};

} // namespace zerv
