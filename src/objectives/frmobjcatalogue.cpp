/*
 * Shows a small window with one tick box and prints the catalogue of all objectives when the box
 * is ticked. The tick is cleared on first show, on Reset and whenever the window comes to the
 * front, so each print needs a fresh tick. print() checks the tick and hands over to
 * PrintObjectiveCatalogue, which checks the model, picks a subject and calls the report. A report
 * failure is told to the user there and does not leave the function.
 */
#include "objectives/frmobjcatalogue.h"

#include "forms/catalogreport.h"
#include "forms/controls.h"
#include "forms/formtext.h"
#include "forms/screensettings.h"
#include "forms/translation.h"
#include "forms/windowframe.h"
#include "model/modelsession.h"
#include "objectives/objectivecatalogue.h"
#include "platform/database.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zerv {

frmObjCatalogue::frmObjCatalogue(QWidget *parent)
    : QWidget(parent)
{
    // The box is made a few lines below; the callback reads the member when it runs, not here.
    whenBroughtToFront(this, [this] { chkCurrentCatalogue->setChecked(false); });
    setObjectName(QStringLiteral("frmObjCatalogue"));
    setWindowTitle(QStringLiteral("Objective Catalogue Generator"));
    setFixedBorder(this);
    chkCurrentCatalogue = makeCheckBox(QStringLiteral("chkCurrentCatalogue"), QStringLiteral("Objective Catalogue"));
    auto *reset = makeButton(QStringLiteral("cmdReset"), QStringLiteral("Reset"));
    auto *print = makeButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    auto *quit = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"));
    // Reset clears the tick, as activation does.
    connect(reset, &QAbstractButton::clicked, this, [this] { chkCurrentCatalogue->setChecked(false); });
    connect(print, &QAbstractButton::clicked, this, [this] { this->print(); });
    connect(quit, &QAbstractButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(quit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkCurrentCatalogue);
    layout->addStretch();
    layout->addLayout(buttons);
    setOpeningSize(this, 4950, 3930);
}

void frmObjCatalogue::showEvent(QShowEvent *event)
{
    // A show event comes each time the window is shown again; the flag keeps the centring, the
    // screen settings and the captions to the first one.
    if (!m_loaded) {
        m_loaded = true;
        centreWindow(this);
        ApplyScreenSettings(this);
        chkCurrentCatalogue->setChecked(false);
        LoadReportCaptions();
    }
    QWidget::showEvent(event);
}

void frmObjCatalogue::LoadReportCaptions()
{
    // Emptied first, so that a second call still leaves seven captions and not fourteen.
    reportCaptions.clear();
    for (const char *text : {"Objective Title", "Objective Description", "Critical Success Factors", "End Date",
                             "Action Plan", "Start Date", "Objective Targets"})
        reportCaptions.append(TranslateReportText(kAppKey, QString::fromLatin1(text)));
}

void frmObjCatalogue::print()
{
    if (chkCurrentCatalogue->isChecked())
        PrintObjectiveCatalogue();
}

bool frmObjCatalogue::PrintObjectiveCatalogue()
{
    try {
        ModelSession &s = session();
        // isOpen() is tested first, so dbModel is not used while no model is open.
        if (!s.isOpen() || s.dbModel->scalar(QStringLiteral("SELECT count(*) FROM objectives")).toInt() == 0)
            return false;
        // The subject is the first objective by name; the catalogue covers them all.
        const QString subject
            = s.dbModel
                  ->scalar(QStringLiteral(
                      "SELECT objective_name FROM objectives ORDER BY objective_name COLLATE NOCASE, _rowid_ LIMIT 1"))
                  .toString();
        // The second argument asks for all objectives; the objective window passes false together
        // with its own objective's name.
        PrintObjectiveCatalogueReport(subject, true);
        return true;
    } catch (const std::exception &e) {
        tellReportNotPrinted(e); // the window stays open
        return false;
    }
}

} // namespace zerv
