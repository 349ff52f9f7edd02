/*
 * Gives two custom controls, SpinEdit and ProgressTrack, interfaces that assistive tools can read
 * as a spin box and a progress bar. Once the factory is installed, Qt calls it with an object's
 * class name, and it wraps the matching widget. The wrappers keep no copy of the value: each query
 * reads the widget at that moment.
 */
#include "app/widgets/Accessibility.h"

#include "app/widgets/ProgressTrack.h"
#include "app/widgets/SpinEdit.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

namespace {

// A widget that is its own value interface, stepping by one.
class AccessibleValueWidget : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    // Qt finds the value interface through this call. The static_cast matters, as the second base
    // class lies at another address than the object's start, and a plain void pointer to this
    // would be wrong.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant minimumStepSize() const override { return 1; }
};

class AccessibleSpinEdit : public AccessibleValueWidget
{
public:
    explicit AccessibleSpinEdit(SpinEdit *field)
        : AccessibleValueWidget(field, QAccessible::SpinBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // What the field holds, as typed: a text that is not a number is read out as it is.
        if (t == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Added to what the base class reports, so its other states are kept.
        s.editable = true;
        s.focusable = true;
        return s;
    }

    QVariant currentValue() const override { return field()->Value(); }
    // toInt() turns a value that is not a number into 0; limits are not checked here.
    void setCurrentValue(const QVariant &value) override { field()->SetValue(value.toInt()); }
    QVariant maximumValue() const override { return field()->MaxValue(); }
    QVariant minimumValue() const override { return field()->MinValue(); }

private:
    // The constructor takes only a SpinEdit, which is what makes this cast valid.
    SpinEdit *field() const { return static_cast<SpinEdit *>(widget()); }
};

class AccessibleProgressTrack : public AccessibleValueWidget
{
public:
    explicit AccessibleProgressTrack(ProgressTrack *track)
        : AccessibleValueWidget(track, QAccessible::ProgressBar)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return track()->Label()->text();
        return QAccessibleWidget::text(t);
    }

    // The fill and the percentage are drawing, not separate things to visit.
    int childCount() const override { return 0; }
    // Has to agree with childCount(): no child at any index, and no index for any child.
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QVariant currentValue() const override { return track()->Position(); }
    // Progress is only reported, so a request to set it is ignored.
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return track()->Maximum(); }
    QVariant minimumValue() const override { return 0; }

private:
    ProgressTrack *track() const { return static_cast<ProgressTrack *>(widget()); }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // The class name is the only check before the cast, so each name must stay paired with its own
    // type.
    if (className == QLatin1String("SpinEdit"))
        return new AccessibleSpinEdit(static_cast<SpinEdit *>(object));
    if (className == QLatin1String("ProgressTrack"))
        return new AccessibleProgressTrack(static_cast<ProgressTrack *>(object));
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces()
{
    // Initialized on the first call only; later calls find it set and install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}
