/*
 * Builds the costs form in code and ties most of its boxes to columns of the resource row, leaving
 * the loading and saving of those to ResourceRowView. Two figures take a path of their own.
 * Availability goes through ResourceDetailStore both ways, with m_availabilityHeld carrying from
 * showResource to saveValues whether the row had any. Depreciation is worked out from three other
 * boxes, once when a resource is shown and again just before a write.
 */
#include "resources/frmresourcecosts.h"

#include "forms/controls.h"
#include "forms/money.h"
#include "forms/numberornone.h"
#include "platform/texttools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zerv {

// The order of steps matters: the arrays below copy the widget pointers, so each box must exist
// before its array is built, or a null pointer would go into the layout or the binding.
frmResourceCosts::frmResourceCosts(QWidget *parent)
    : ResourceRowView(DetailWindow::Costs, QStringLiteral("frmResourceCosts"),
                      QStringLiteral("Travonel, Resource Cost and Value Definition"), QSize(6480, 6780),
                      QStringLiteral("Close"), QStringLiteral("resources"), QString(), parent)
{
    txtResDofQ = makeLineEdit(QStringLiteral("txtResDofQ"));
    cmbResType = new QComboBox;
    cmbResType->setObjectName(QStringLiteral("cmbResType"));
    cmbResType->setEditable(true);
    const auto money = [](const char *name) {
        auto *box = new CurrencyBox;
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    curValueEach = money("curValueEach");
    curCapitation = money("curCapitation");
    curResidualValue = money("curResidualValue");
    curMaintenance = money("curMaintenance");
    curDepreciation = money("curDepreciation");
    // ComputeDepreciation sets nothing when there is no result, so of the money boxes this one is
    // allowed to stand without a number.
    allowNoNumber(curDepreciation);
    pvnServiceLife = makeNumberBox(QStringLiteral("pvnServiceLife"), 0, 1000, 2);
    pvnHoursPerDay = makeNumberBox(QStringLiteral("pvnHoursPerDay"), 0, 1e9, 2);
    pvnDaysPerYear = makeNumberBox(QStringLiteral("pvnDaysPerYear"), 0, 1e9, 2);
    chkIsFixedAsset = makeCheckBox(QStringLiteral("chkIsFixedAsset"), QStringLiteral("Is Fixed Asset"));
    chkIsRawMaterial = makeCheckBox(QStringLiteral("chkIsRawMaterial"), QStringLiteral("Is Raw Material"));

    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->addWidget(new QLabel(QStringLiteral("All figures based on annual calculation for year")));
    auto *grid = new QGridLayout;
    const std::pair<const char *, QWidget *> boxes[] = {
        {"Desc of Qty", txtResDofQ},
        {"Resource Type", cmbResType},
        {"Value (Ea)", curValueEach},
        {"Grade Salary or up Front Cost", curCapitation},
        {"Residual Value", curResidualValue},
        {"Yearly Maint Cost", curMaintenance},
        {"Straight Line Depreciation", curDepreciation},
        {"Expected In Service Life (years)", pvnServiceLife},
    };
    int row = 0;
    for (const auto &[label, box] : boxes) {
        grid->addWidget(new QLabel(QString::fromLatin1(label)), row, 0);
        // The row number moves on only here, after the label has used it, so a label and its box
        // share a row. The array's order is therefore the order on screen.
        grid->addWidget(box, row++, 1);
    }
    layout->addLayout(grid);
    auto *availability = new QGroupBox(QStringLiteral("Availability"));
    auto *times = new QGridLayout(availability);
    times->addWidget(new QLabel(QStringLiteral("Hours Per Day")), 0, 0);
    times->addWidget(pvnHoursPerDay, 0, 1);
    times->addWidget(new QLabel(QStringLiteral("Days Per Week")), 1, 0);
    times->addWidget(pvnDaysPerYear, 1, 1);
    layout->addWidget(availability);
    layout->addWidget(chkIsFixedAsset);
    layout->addWidget(chkIsRawMaterial);
    buildFrame(body);

    // The hours and days boxes are left out on purpose. showResource fills them and saveValues
    // writes them, because a row without availability still shows figures that must not be stored
    // as if someone had entered them.
    const std::pair<QWidget *, const char *> columns[] = {
        {txtResDofQ, "dofq"},
        {cmbResType, "res_type"},
        {curCapitation, "usagecapitation"},
        {curResidualValue, "residualvalue"},
        {curDepreciation, "depreciation"},
        {curValueEach, "valueeach"},
        {curMaintenance, "maintenance"},
        {pvnServiceLife, "servicelife"},
        {chkIsFixedAsset, "isfixedasset"},
        {chkIsRawMaterial, "israwmaterial"},
    };
    for (const auto &[box, column] : columns)
        bindColumn(box, QString::fromLatin1(column));
}

void frmResourceCosts::setToolTips()
{
    const QString nl = QStringLiteral("\r\n");
    AttachBalloonTips({
        {cmdQuit, "Left click to move to close this screen"},
        {cmdEdit, "Left click to edit this process"},
        {cmdSave, "Left click to move to save amendments"},
        {cmdPrint, "Left click to gain access to reports associated with this screen"},
        {cmdDocument, "Left click to move to acces associated documents"},
        {txtResTitle,
         "Current Resource Title" + nl + "This is editable in this screen." + nl + "Double click to expand text."},
        {txtResDofQ, "Resource inventory description of title" + nl},
        {cmbResType, "Resource classification." + nl},
        {curValueEach, "Single resource cost price" + nl},
        {curCapitation, "Single resource capitation (whole life) cost"},
        {curResidualValue, "Estimated decommmisioning residual or resale value" + nl},
        {curMaintenance, "Annual maintenance cost" + nl},
        {curDepreciation, "Annual straight line depreciation value based on 20%" + nl},
        {pvnServiceLife, "Anticipated service life experssed in whole years" + nl},
        {pvnHoursPerDay, "Availability expressed as hours per day" + nl},
        {pvnDaysPerYear, "Availability expressed as dayd per year" + nl},
    });
}

void frmResourceCosts::loadView()
{
    // Tips and currency symbols are set here and not in the constructor, so the symbol is read
    // afresh at each load.
    setToolTips();
    const QString symbol = currencySymbol();
    for (CurrencyBox *box : {curValueEach, curCapitation, curResidualValue, curMaintenance, curDepreciation})
        box->setSymbol(symbol);
    ResourceRowView::loadView();
}

void frmResourceCosts::fillLists()
{
    cmbResType->clear();
    cmbResType->addItems(ResourceDetailStore::resourceTypes(QStringLiteral("No Res Type on Record")));
    // Qt selects the first row when items go into an empty combo box. Without this line that type
    // would look like the resource's own.
    cmbResType->setCurrentIndex(-1);
}

// The base class goes first because ComputeDepreciation reads the boxes it fills. Where a
// depreciation can be worked out, it replaces the stored one on screen as soon as the resource is
// shown.
void frmResourceCosts::showResource(const ResourceRecord &resource)
{
    ResourceRowView::showResource(resource);
    // Taken from the raw fields, since the boxes cannot tell a stored 1 and 1 from the figures
    // shown for an empty row. One field that is not null is enough to count as held.
    m_availabilityHeld = !resource.fields.isNull(QStringLiteral("daysperweek"))
                         || !resource.fields.isNull(QStringLiteral("HoursPerDay"));
    const Availability shown = ResourceDetailStore::availability(resource);
    pvnDaysPerYear->setValue(shown.days);
    pvnHoursPerDay->setValue(shown.hours);
    ComputeDepreciation();
}

// A typed depreciation lasts only while value, residual value and service life give no result.
// Once they do, the next call overwrites it.
void frmResourceCosts::ComputeDepreciation()
{
    // Where it cannot be worked out, the box keeps what it holds (stored or typed).
    if (const std::optional<double> worked = ResourceStore::depreciation(curValueEach->value(),
                                                                         curResidualValue->value(),
                                                                         pvnServiceLife->value()))
        curDepreciation->setValue(*worked);
}

Availability frmResourceCosts::shownAvailability() const
{
    // The values go in by position, days first and hours second. Swapped, they would be saved
    // under each other's meaning.
    return {pvnDaysPerYear->value(), pvnHoursPerDay->value()};
}

// Adds availability to what the base class collects. With neither field stored and the boxes at 1
// and 1, nothing is added and the row stays without availability. Changing the hours to 8 makes
// the test true, and days 1 and hours 8 are both passed on. A row that already held either field
// has both passed on at each save, even at 1 and 1.
DetailValues frmResourceCosts::saveValues()
{
    DetailValues values = ResourceRowView::saveValues();
    const Availability shown = shownAvailability();
    // No stored availability and the boxes still at the 1 day and 1 hour it shows as: none stored.
    if (m_availabilityHeld || shown.days != 1 || shown.hours != 1) {
        const DetailValues availability = ResourceDetailStore::availabilityValues(shown);
        values.both += availability.both;
        values.derivedCosts = availability.derivedCosts;
    }
    return values;
}

// Works the depreciation out again first, so that figures typed since the resource was shown are
// reflected in the box before the base class writes.
bool frmResourceCosts::writeView()
{
    ComputeDepreciation();
    return ResourceRowView::writeView();
}

} // namespace zerv
