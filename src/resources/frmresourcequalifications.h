#pragma once

#include "resources/resourceview.h"

namespace zerv {

class MemoBox;

// The qualifications window: a resource's qualifications, skill requirements and special
// attributes, beside the top process and department it was opened for (shown only).
class frmResourceQualifications : public ResourceMasterRowView
{
    Q_OBJECT
public:
    explicit frmResourceQualifications(QWidget *parent = nullptr);

    MemoBox *txtQualifications = nullptr;

protected:
    void loadView() override;
    void showResource(const ResourceRecord &resource) override;
    DetailValues saveValues() override;
};

} // namespace zerv
