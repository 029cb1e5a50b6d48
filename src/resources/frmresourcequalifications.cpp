#include "resources/frmresourcequalifications.h"

#include "forms/controls.h"
#include "forms/expandtext.h"

#include <QFormLayout>
#include <QLineEdit>

namespace zerv {

frmResourceQualifications::frmResourceQualifications(QWidget *parent)
    : ResourceRowView(DetailWindow::Qualifications, QStringLiteral("frmResourceQualifications"),
                      QStringLiteral("Travonel, Resource Qualifications"), QSize(6480, 5505), QStringLiteral("&Quit"),
                      QStringLiteral("process"), QStringLiteral("?"), parent)
{
    txtMasterProcess = makeLineEdit(QStringLiteral("txtMasterProcess"));
    txtMasterDept = makeLineEdit(QStringLiteral("txtMasterDept"));
    keepReadOnly(txtMasterProcess);
    keepReadOnly(txtMasterDept);
    txtQualifications = makeMemo(QStringLiteral("txtQualifications"));
    txtQualifications->setStyleSheet(QStringLiteral("color: darkblue"));

    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    form->addRow(QStringLiteral("Current Top Process"), txtMasterProcess);
    form->addRow(QStringLiteral("Current Sponsor Department"), txtMasterDept);
    form->addRow(QStringLiteral("Resource Qualifications"), txtQualifications);
    buildFrame(body);
    InstallLongTextBox(txtQualifications, [this] { return isEditing(); });
}

void frmResourceQualifications::loadView()
{
    txtMasterProcess->setText(keys().value(2));
    txtMasterDept->setText(keys().value(1));
    loadResource(QString());
    if (!resource())
        showStandIn(txtQualifications, ResourceDetailStore::hasResources()
                                           ? QStringLiteral("No Qualifcations Recorded")
                                           : QStringLiteral("No Resource Qualifications on file!"));
}

void frmResourceQualifications::showResource(const ResourceRecord &resource)
{
    txtResTitle->setText(resourceKey());
    // A Null shows empty.
    showText(txtQualifications, resource.value("qualifications"));
}

DetailValues frmResourceQualifications::saveValues()
{
    DetailValues values;
    const QVariant text = textToStore(txtQualifications);
    if (text.isValid())
        values.both = {{"qualifications", ResourceDetailStore::storedValue(m_window, "qualifications", text)}};
    return values;
}

} // namespace zerv
