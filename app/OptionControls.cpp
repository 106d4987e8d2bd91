/*
 * Makes a widget for each option of a group from the kOptions table, and moves values between all
 * the made controls and OptionValues. Create places a group's controls, records them in controls_
 * under their option index, and then shows that group's defaults while the other groups keep what
 * they already show. Values and Show skip options with no control, so groups can be created one at
 * a time. The typed accessors throw std::logic_error for a key whose control has not been made
 * yet.
 */
#include "app/OptionControls.h"

#include <QComboBox>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "app/HintTiming.h"
#include "app/Look.h"
#include "app/SideButtonEdit.h"
#include "app/StyledCheckBox.h"

namespace tessaline {
namespace {

constexpr int kEditHeight = 21;
constexpr int kSideButtonWidth = 60;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QWidget* MakeCheckBox(const Option& option, QWidget* parent) {
    const bool queue = option.Place.Group == OptionGroup::Queue;
    // Queue options use light text on the window colour; the others use ink on the preview colour.
    const CheckBoxColours colours =
        queue ? CheckBoxColours{look::kLightText, look::kLightText, look::kWindow, look::kGold}
              : CheckBoxColours{look::kInk, look::kInk, look::kPreview, look::kGold};
    auto* box = new StyledCheckBox(Q(option.Caption), colours, parent);
    box->setFont(look::UiFont());
    box->move(option.Place.Left, option.Place.Top);
    box->resize(box->sizeHint());
    // The program group's check boxes keep the ordinary pointer.
    if (option.Place.Group != OptionGroup::Program) box->setCursor(Qt::PointingHandCursor);
    return box;
}

QWidget* MakeEdit(const Option& option, QWidget* parent) {
    // A side button that does something (the backup folder's chooser) is drawn in gold.
    const bool acts = IndexOf(option) == TextKey("EdtBackupFolder").Index();
    auto* edit =
        new SideButtonEdit(Q(option.Caption), kSideButtonWidth,
                           {look::kGold, look::kPreview, look::kGold, acts ? look::kGold : look::kInk}, parent);
    edit->setFont(look::UiFont());
    edit->setGeometry(option.Place.Left, option.Place.Top, option.Place.Width, kEditHeight);
    return edit;
}

QWidget* MakeChoice(const Option& option, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const OptionChoice& choice : option.Choices) box->addItem(Q(choice.Caption));
    box->setFont(look::UiFont());
    // %1 is gold for both the text and the border; %2 is the preview colour.
    box->setStyleSheet(QStringLiteral("QComboBox { color: %1; background: %2; border: 1px solid %1; padding: 0 2px; }")
                           .arg(look::kGold.name(), look::kPreview.name()));
    box->setGeometry(option.Place.Left, option.Place.Top, option.Place.Width, kEditHeight);
    return box;
}

// The key's kind decides the control's class: MakeCheckBox, MakeEdit and MakeChoice above.
template <typename Control, OptionKind Kind>
Control* ControlOf(const std::array<QWidget*, kOptionCount>& controls, OptionKey<Kind> key) {
    QWidget* control = controls[key.Index()];
    if (!control) throw std::logic_error("the control of " + std::string(key.Entry().Key) + " has not been made");
    // The cast relies on the key's kind matching the class its maker built.
    return static_cast<Control*>(control);
}

} // namespace

void OptionControls::Create(OptionGroup group, QWidget* parent) {
    std::vector<const Option*> options;
    for (const Option& option : kOptions)
        if (option.Place.Group == group) options.push_back(&option);
    // Sorting by (Left, Top) sets the creation order, and with it Qt's default focus order, column
    // by column: (10,40), (10,20), (120,5) become (10,20), (10,40), (120,5), and equal places keep
    // their table order.
    std::stable_sort(options.begin(), options.end(), [](const Option* a, const Option* b) {
        return std::pair(a->Place.Left, a->Place.Top) < std::pair(b->Place.Left, b->Place.Top);
    });
    const OptionValues defaults;
    for (const Option* option : options) {
        QWidget* control = option->Kind() == OptionKind::Switch ? MakeCheckBox(*option, parent)
                           : option->Kind() == OptionKind::Text ? MakeEdit(*option, parent)
                                                                : MakeChoice(*option, parent);
        control->setObjectName(Q(option->Key));
        if (!option->Hint.empty()) SetHint(control, Q(option->Hint));
        controls_[IndexOf(*option)] = control;
    }
    // The other groups keep the values already shown, so creating this group resets no earlier
    // one.
    OptionValues shown = Values();
    for (const Option* option : options) shown[*option] = defaults[*option];
    Show(shown);
}

OptionValues OptionControls::Values() const {
    OptionValues values;
    for (const Option& option : kOptions) {
        QWidget* control = controls_[IndexOf(option)];
        if (!control) continue;
        // The control's class decides which kind of value is read, matching what Show writes.
        if (auto* box = qobject_cast<StyledCheckBox*>(control)) values[option] = box->isChecked();
        else if (auto* edit = qobject_cast<SideButtonEdit*>(control))
            values[option] = edit->text().toStdString();
        else if (auto* choice = qobject_cast<QComboBox*>(control))
            values[option] = choice->currentIndex();
    }
    return values;
}

void OptionControls::Show(const OptionValues& values) {
    for (const Option& option : kOptions) {
        QWidget* control = controls_[IndexOf(option)];
        if (!control) continue;
        // std::get throws std::bad_variant_access if a value holds a type other than the one its
        // control takes.
        if (auto* box = qobject_cast<StyledCheckBox*>(control)) box->setChecked(std::get<bool>(values[option]));
        else if (auto* edit = qobject_cast<SideButtonEdit*>(control))
            edit->setText(Q(std::get<std::string>(values[option])));
        else if (auto* choice = qobject_cast<QComboBox*>(control))
            choice->setCurrentIndex(std::get<int>(values[option]));
    }
}

StyledCheckBox* OptionControls::CheckBox(SwitchKey key) const { return ControlOf<StyledCheckBox>(controls_, key); }

SideButtonEdit* OptionControls::Edit(TextKey key) const { return ControlOf<SideButtonEdit>(controls_, key); }

QComboBox* OptionControls::Choice(ChoiceKey key) const { return ControlOf<QComboBox>(controls_, key); }

} // namespace tessaline
