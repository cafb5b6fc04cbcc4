// SPDX-License-Identifier: GPL-3.0-or-later
#include "mervolt/main/accessible_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "mervolt/main/controls.h"

namespace mervolt::main {

namespace {

const AccessibleName kNames[] = {
    // RAM
    {"EDITns", "Memory access time in nanoseconds"},
    {"COBram", "Memory type"},
    {"BTNumrechnen", "Convert access time"},
    {"EDITnsmhz", "Memory clock in MHz"},
    {"EDITmhz1", "Effective memory clock in MHz"},
    // Airflow
    {"EDITcfm", "Airflow in cubic feet per minute"},
    {"EDITmmmh", "Airflow in cubic metres per hour"},
    {"Button1", "Convert airflow"},
    // Rating
    {"EDITmhz", "Processor clock in MHz"},
    {"EDITrating", "Performance rating"},
    {"BTNrating", "Convert rating"},
    // CPU
    {"EDITmulti", "Clock multiplier"},
    {"COBfsb", "Front-side bus clock in MHz"},
    {"COBcputyp", "Processor type"},
    {"EDITvcore", "Core voltage in volts"},
    {"BTNrechnen", "Calculate processor clocks and power"},
    {"EDITcpu", "Core clock in MHz"},
    {"EDITagp", "AGP bus clock in MHz"},
    {"EDITpci", "PCI bus clock in MHz"},
    {"EDITabwaerme", "Power dissipation in watts"},
    // Window
    {"BTNhalt", "Close"},
};

// The accessible side of the window's combo boxes, as Qt's own but with the
// accessible name as the Name: the list is child 0, the edit part child 1,
// the text the Value, and "show menu" or "press" opens or closes the list.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name:
            if (!box()->accessibleName().isEmpty())
                return box()->accessibleName();
            return box()->currentText();
        case QAccessible::Value:
            return box()->currentText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    int childCount() const override { return box()->lineEdit() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        QLineEdit* edit = box()->lineEdit();
        if (edit && edit->rect().contains(edit->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
    }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ComboBoxInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(ComboBox::staticMetaObject.className()))
        if (auto* box = qobject_cast<ComboBox*>(object))
            return new ComboBoxAccessible(box);
    return nullptr;
}

// Installed with the application object, before any window exists: Qt keeps
// the first interface it makes for a control, and a screen reader may ask
// for one as soon as the window builds its combo boxes.
void InstallComboBoxInterface()
{
    QAccessible::installFactory(ComboBoxInterface);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallComboBoxInterface)

std::span<const AccessibleName> AccessibleNames()
{
    return kNames;
}

void SetAccessibleNames(QWidget& window)
{
    for (const AccessibleName& row : kNames)
        if (auto* control = window.findChild<QWidget*>(QString::fromUtf8(row.control)))
            control->setAccessibleName(QString::fromUtf8(row.name));
}

}  // namespace mervolt::main
