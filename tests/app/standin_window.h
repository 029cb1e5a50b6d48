#pragma once

#include "forms/recordtarget.h"
#include "organisation/orgpadoverlays.h"
#include "platform/diagram/diagramcontrol.h"

#include <QCheckBox>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

namespace zerv::test {

// Stands in for a window of a later subsystem: takes its record as those windows do and notes
// each in the shared log as "frmName(key, context)".
class StandInWindow : public QWidget, public RecordTarget
{
    Q_OBJECT

public:
    StandInWindow(const QString &formName, QStringList *log)
        : m_log(log)
    {
        setObjectName(formName);
    }

    void setRecord(const QString &key, const QString &context) override
    {
        note(context.isEmpty() ? QStringList{key} : QStringList{key, context});
    }

private:
    void note(const QStringList &arguments) { m_log->append(objectName() + "(" + arguments.join(", ") + ")"); }

    QStringList *m_log;
};

// Stands in for a pad: its diagram control and "Int Comms" box by their names, and the drawing
// calls the department pop-up makes, noted in the log.
class StandInPad : public StandInWindow, public OrgPadOverlays
{
    Q_OBJECT

public:
    StandInPad(const QString &formName, const QString &controlName, QStringList *log)
        : StandInWindow(formName, log)
        , m_log(log)
    {
        auto *layout = new QVBoxLayout(this);
        chart = new DiagramControl(this);
        chart->setObjectName(controlName);
        intComms = new QCheckBox("Int Comms", this);
        intComms->setObjectName("chkIntComms");
        intComms->setChecked(true);
        layout->addWidget(chart);
        layout->addWidget(intComms);
    }

    void DeleteInformal() override { m_log->append("DeleteInformal"); }
    void DrawInternalCommsLinks(const QString &text) override { m_log->append("DrawInternalCommsLinks(" + text + ")"); }
    void DeleteMoney() override { m_log->append("DeleteMoney"); }
    void DrawMoneyFlowLinks(const QString &text) override { m_log->append("DrawMoneyFlowLinks(" + text + ")"); }

    DiagramControl *chart = nullptr;
    QCheckBox *intComms = nullptr;

private:
    QStringList *m_log;
};

} // namespace zerv::test
