#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;

namespace zerv {

class ColourChooser;
class EnhancedButton;
class NumberBox;

// The colours, position and size of one department's box on the organisation chart. The window
// keeps the department it was opened for; the title box only shows it.
class frmDeptColour : public QWidget
{
    Q_OBJECT
public:
    explicit frmDeptColour(QWidget *parent = nullptr);

    Q_INVOKABLE void SetData(const QString &dept_name = QString());
    // The load: tips, screen settings, caption, the department's values. The first show loads.
    void load();
    // Edit offers Save (while the model may be changed); Save writes the box and offers Edit again.
    bool editColours();
    bool saveColours();
    qint64 departmentRow() const { return m_rowId; }

    QLineEdit *txtDeptTitle = nullptr;
    ColourChooser *ccFore = nullptr;
    ColourChooser *ccBack = nullptr;
    NumberBox *PVNTop = nullptr;
    NumberBox *PVNLeft = nullptr;
    NumberBox *PVNHeight = nullptr;
    NumberBox *PVWidth = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdQuit = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowDeptColours();
    void offerEdit();

    QString m_title;
    qint64 m_rowId = 0;
    bool m_loaded = false;
    bool m_editing = false;
};

} // namespace zerv
