/*
 * Shows one resource's qualifications in a memo under the master rows, and hands the edited text
 * back for saving. The base view drives it: loadView loads the record, showResource fills the
 * boxes, and saveValues collects what to store.
 */
#include "resources/frmresourcequalifications.h"

#include "forms/controls.h"
#include "forms/expandtext.h"

#include <QFormLayout>
#include <QLineEdit>

namespace zerv {

frmResourceQualifications::frmResourceQualifications(QWidget *parent)
    : ResourceMasterRowView(DetailWindow::Qualifications, QStringLiteral("frmResourceQualifications"),
                            QStringLiteral("Travonel, Resource Qualifications"), QSize(6480, 5505),
                            QStringLiteral("&Quit"), QStringLiteral("process"), QStringLiteral("?"), parent)
{
    makeMasterBoxes();
    txtQualifications = makeMemo(QStringLiteral("txtQualifications"));
    txtQualifications->setStyleSheet(QStringLiteral("color: darkblue"));

    auto *body = new QWidget;
    auto *form = new QFormLayout(body);
    addMasterRows(form);
    form->addRow(QStringLiteral("Resource Qualifications"), txtQualifications);
    buildFrame(body);
    // The check for editing is a callback, so it is asked at the time of use and not fixed when
    // the window is built.
    InstallLongTextBox(txtQualifications, [this] { return isEditing(); });
}

void frmResourceQualifications::loadView()
{
    showMasterKeys();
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

// When textToStore gives an invalid value, nothing is added and the returned values stay empty.
DetailValues frmResourceQualifications::saveValues()
{
    DetailValues values;
    const QVariant text = textToStore(txtQualifications);
    if (text.isValid())
        values.both = {{"qualifications", ResourceDetailStore::storedValue(m_window, "qualifications", text)}};
    return values;
}

} // namespace zerv
