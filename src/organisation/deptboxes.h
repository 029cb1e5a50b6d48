#pragma once

#include <QString>

#include <utility>

namespace zerv {

// The address boxes of the department windows by name and the columns they show, in the order the
// windows fill them (found by name below the widget that holds them). A Null column shows kNotHeld,
// as the model path does.
inline const QString kNotHeld = QStringLiteral("N/A");
inline constexpr std::pair<const char *, const char *> kAddressBoxes[] = {
    {"txtContact", "Contact"},
    {"txtAddress1", "address_1"},
    {"txtAddress2", "address_2"},
    {"txtAddress3", "address_3"},
    {"txtAddress4", "address_4"},
    {"txtAddress5", "address_5"},
    {"txtPostCode", "post_code"},
    {"txtFAX", "fax"},
    {"txtTelephone", "telephone"},
    {"txtEMail", "e_mail"},
    {"txtDeptURL", "depturl"},
    {"txtVATNo", "vatno"},
    {"txtRegistrationNo", "RegistrationNo"},
    {"txtSICCode", "siccode"},
};

} // namespace zerv
