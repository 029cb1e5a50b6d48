#include "committees/committeeregistration.h"

#include "committees/committeereports.h"
#include "committees/frmcommittee.h"
#include "committees/frmcommitteemember.h"
#include "committees/frmcommitteeprint.h"
#include "committees/frmcommitteeshow.h"

#include "forms/menucommands.h"
#include "forms/windowregistry.h"
#include "platform/diagram/diagramcontrol.h"
#include "platform/diagram/diagramsymbol.h"
#include "platform/supportline.h"

#include <QWidget>

namespace zerv {

namespace {

using R = WindowRegistry;
using Kind = WindowRegistry::MenuKind;

// The committee the organisation pad's pop-up was offered on: the one symbol selected on the pad.
// The window opens for it (with an empty title when the selection changed in between), and the
// symbol is deselected afterwards so that the next right click starts afresh.
// withRecords: the window takes the mode word "Records" after the title; bothWhenNone: without a
// single selected symbol it takes the empty title twice instead.
void committeeCommand(const QString &item, const QString &form, bool withRecords, bool bothWhenNone)
{
    try {
        DiagramControl *chart = diagramOf(R::openInstance("frmZervOrg"), "idoOrg");
        DiagramSymbol *symbol = nullptr;
        QString title;
        const bool single = chart && chart->selectedSymbolCount() == 1;
        if (single) {
            symbol = chart->selectedSymbol();
            if (symbol && symbol->isSelected())
                title = symbol->text();
        }
        QStringList arguments{title};
        if (!single && bothWhenNone)
            arguments.append(title);
        else if (withRecords)
            arguments.append("Records");
        try {
            openDetailWindow(form, arguments);
        } catch (...) {
            if (symbol)
                symbol->setSelected(false);
            throw;
        }
        if (symbol)
            symbol->setSelected(false);
    } catch (const std::exception &) {
        tellUser("Travonel", "There was an error in " + item + "!  If fault persists please contact your Help Desk!",
                 MessageIcon::Warning);
    }
}

} // namespace

void RegisterCommitteeCommands()
{
    R::registerWindow("frmCommittee", [] { return new frmCommittee; });
    R::registerWindow("frmCommitteeMember", [] { return new frmCommitteeMember(QStringLiteral("Close")); });
    R::registerWindow("frmCommitteeMemberShow", [] { return new frmCommitteeMember(QStringLiteral("&Quit")); });
    R::registerWindow("frmCommitteeShow", [] { return new frmCommitteeShow; });
    R::registerWindow("frmCommitteeDescShow", [] { return new frmCommitteeDescShow; });
    R::registerWindow("frmCommitteePrint", [] { return new frmCommitteePrint; });
    RegisterCommitteeReportSections();

    setMenuWindowOrTell("mnuCommittees", "frmCommittee",
                        "There was an error loading frmComittee!  If fault persists please contact "
                            + Support::onLocalPhone() + "!",
                        MessageIcon::Warning);
    R::setMenuCommand("mnuCommitteeDescription", Kind::Window,
                      [] { committeeCommand("mnuCommitteeDescription", "frmCommitteeDescShow", true, true); },
                      {"frmCommitteeDescShow"});
    R::setMenuCommand("mnuCommitteeRemit", Kind::Window,
                      [] { committeeCommand("mnuCommitteeRemit", "frmCommitteeShow", true, false); },
                      {"frmCommitteeShow"});
    R::setMenuCommand("mnuCommitteeKeyPersonnel", Kind::Window,
                      [] { committeeCommand("mnuCommitteeKeyPersonnel", "frmCommitteeMemberShow", false, false); },
                      {"frmCommitteeMemberShow"});
}

} // namespace zerv
