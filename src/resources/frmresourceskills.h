#pragma once

#include "resources/resourceview.h"

namespace zerv {

class MemoBox;

// The special skills window: the resource's task description and special skills in the process
// model the pad last worked on (its link row of that department and top process). Saving also
// makes sure the resource has its row.
class frmResourceSpecialSkills : public ResourceMasterRowView
{
    Q_OBJECT
public:
    explicit frmResourceSpecialSkills(QWidget *parent = nullptr);

    MemoBox *txtResourceTask = nullptr;
    MemoBox *txtSpecialSkills = nullptr;

    // Shows the link row of the pad's department and top process and the resource.
    void ShowSkills();

protected:
    void loadView() override;
    void showResource(const ResourceRecord &) override {}
    bool beginEdit() override;
    bool writeView() override;

private:
    SkillsKeys skillsKeys() const;

    std::optional<RecordValues> m_shownLink; // the link row as shown (none before it was read)
    ShownBoxes m_shownBoxes;
};

} // namespace zerv
