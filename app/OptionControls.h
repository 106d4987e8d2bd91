#pragma once
// The controls of the option table's settings, made from the table: a check box for a switch,
// a text field with a side button for a text, a drop-down list for a choice. They are the live
// settings; setting them from code runs no click reaction.

#include "options/OptionKey.h"
#include "options/OptionValues.h"
#include <array>

class QComboBox;
class QWidget;

namespace tessaline {

class SideButtonEdit;
class StyledCheckBox;

class OptionControls {
public:
    // Makes the control of every setting of `group` inside `parent` at its place, in reading
    // order (column by column), showing the setting's default.
    void Create(OptionGroup group, QWidget* parent);

    // The values the controls show; a setting without a control keeps its default.
    OptionValues Values() const;
    // Shows `values` on the controls there are.
    void Show(const OptionValues& values);

    // The control of that setting; throw std::logic_error before it has been made.
    StyledCheckBox* CheckBox(SwitchKey key) const;
    SideButtonEdit* Edit(TextKey key) const;
    QComboBox* Choice(ChoiceKey key) const;

private:
    std::array<QWidget*, kOptionCount> controls_{};
};

} // namespace tessaline
