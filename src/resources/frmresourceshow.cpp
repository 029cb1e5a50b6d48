/*
 * Builds the description window: seven boxes, laid out as labelled rows and each tied to one
 * column of the resource row. The body goes to the base class through buildFrame, the pairs of box
 * and column through bindColumn. The column names match the list ResourceDetailStore keeps for
 * DetailWindow::Description, whose storedValue throws for a column outside it.
 */
#include "resources/frmresourceshow.h"

#include "forms/controls.h"
#include "forms/expandtext.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace zerv {

frmResourceShow::frmResourceShow(QWidget *parent)
    : ResourceRowView(DetailWindow::Description, QStringLiteral("frmResourceShow"),
                      QStringLiteral("Travonel, Resource Description"), QSize(6480, 6780), QStringLiteral("&Quit"),
                      QStringLiteral("process"), QString(), parent)
{
    txtResNotes = makeMemo(QStringLiteral("txtResNotes"));
    txtDofQ = makeLineEdit(QStringLiteral("txtDofQ"));
    txtResRate = makeLineEdit(QStringLiteral("txtResRate"));
    cboResType = new QComboBox;
    cboResType->setObjectName(QStringLiteral("cboResType"));
    cboResType->setEditable(true);
    txtPartNo = makeLineEdit(QStringLiteral("txtPartNo"));
    txtSupplierNo = makeLineEdit(QStringLiteral("txtSupplierNo"));
    txtLotNo = makeLineEdit(QStringLiteral("txtLotNo"));

    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    const std::pair<const char *, QWidget *> rows[] = {
        {"Resource Description", txtResNotes},
        {"Description of Quantity", txtDofQ},
        {"Rate of Expenditure", txtResRate},
        {"Resource Type", cboResType},
        {"Catalogue No", txtPartNo},
        {"Supplier No", txtSupplierNo},
        {"Lot No", txtLotNo},
    };
    for (const auto &[label, box] : rows)
        form->addRow(QString::fromLatin1(label), box);
    buildFrame(body);

    bindColumn(txtResNotes, "res_notes");
    bindColumn(txtDofQ, "dofq");
    bindColumn(txtResRate, "res_rate");
    bindColumn(cboResType, "res_type");
    bindColumn(txtPartNo, "res_partno");
    bindColumn(txtSupplierNo, "res_supplierno");
    bindColumn(txtLotNo, "res_lotno");
    // The edit state is handed over as a function, so it is read when asked for and not fixed
    // while the window is being built.
    InstallLongTextBox(txtResNotes, [this] { return isEditing(); });
}

void frmResourceShow::fillLists()
{
    // Filled once per window, never cleared.
    if (cboResType->count() == 0) {
        // With no types on file the list gets the note as its one entry, so the count is no longer
        // 0 and later calls skip the query.
        cboResType->addItems(ResourceDetailStore::resourceTypes(QStringLiteral("No Resource Types Defined!")));
        // Filling an empty combo selects its first entry; -1 takes that choice back.
        cboResType->setCurrentIndex(-1);
    }
}

} // namespace zerv
