/*
 * Lets a person change a scene colour or a single palette entry with sliders and see the result at
 * once. One editor class serves every dialog, and the kind of colour being edited decides where
 * the colour is read from and what is rebuilt. A slider step goes through Apply, which stores the
 * colour, updates the palette and realises it, after which the preview patch is refilled. Opening
 * saves the starting values, and Cancel sends them through the same Apply.
 */
#include "app/dialogs/colour_dialogs.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <utility>
#include "app/dialogs/dialog_placement.h"

#include "resources/dialog_ids.h"
#include "resources/resources.h"

namespace vorn {

namespace {

using namespace colour_controls;
using peak_colour_dialog::kSnowNumber;
using peak_colour_dialog::kSnowSlider;
using platform::Dialog;
using platform::Message;
using platform::Rgb;

struct SliderAndNumber {
    int slider;
    int number;
};
// Pairs each slider with the control that shows its value; ShowNumber searches this table and does
// nothing for a slider that is not in it.
constexpr std::array<SliderAndNumber, 4> kNumbers{{{kRedSlider, kRedNumber},
                                                   {kGreenSlider, kGreenNumber},
                                                   {kBlueSlider, kBlueNumber},
                                                   {kSnowSlider, kSnowNumber}}};

constexpr int kColourTick = 32;
constexpr int kSnowTick = 10;

void ShowNumber(Dialog& dialog, int slider) {
    for (const SliderAndNumber& pair : kNumbers) {
        if (pair.slider == slider) dialog.SetItemText(pair.number, std::to_string(dialog.Position(slider)));
    }
}

// The number is shown last because it is read back from the slider's position.
void SetUpSlider(Dialog& dialog, int slider, int maximum, int tick, int position) {
    dialog.SetRange(slider, 0, maximum);
    dialog.SetTickFrequency(slider, tick);
    dialog.SetPosition(slider, position);
    ShowNumber(dialog, slider);
}

// The casts lose nothing, because Open gives these three sliders the range 0 to 255.
Rgb SliderColour(const Dialog& dialog) {
    return {static_cast<std::uint8_t>(dialog.Position(kRedSlider)),
            static_cast<std::uint8_t>(dialog.Position(kGreenSlider)),
            static_cast<std::uint8_t>(dialog.Position(kBlueSlider))};
}

// Where a dialog stands when centred on the screen; its size in pixels comes from dialog units.
enum class Edited { Valley, Terrain, Peak, Entry };

// One open colour dialog: the colour shown, what was there when it opened, and how a colour is applied.
class ColourEditor {
public:
    // The index and result serve only the palette entry kind, which must be given a result, as
    // Apply writes through it. The program and the result are held by pointer and must outlive the
    // dialog.
    ColourEditor(Program& program, Edited edited, std::string title, int index = 0, Rgb* result = nullptr)
        : program_(&program), edited_(edited), title_(std::move(title)), index_(index), result_(result) {}

    bool operator()(Dialog& dialog, const Message& message) {
        switch (message.id) {
            case platform::WM_INITDIALOG:
                Open(dialog);
                return true;
            case platform::WM_HSCROLL:
            case platform::WM_VSCROLL:
                Scroll(dialog, static_cast<int>(message.lParam), platform::LOWORD(message.wParam));
                return true;
            case platform::WM_PAINT:
                PaintPreview(dialog);
                return true;
            case platform::WM_COMMAND:
                return Command(dialog, platform::LOWORD(message.wParam));
            default:
                return false;
        }
    }

private:
    SceneColours& Colours() { return program_->colours; }
    // Needs the palettes to exist; Apply checks for them before it comes here.
    platform::LogicalPalette& Palette() { return EditedPalette(*program_->palettes); }

    Rgb StoredColour() {
        switch (edited_) {
            case Edited::Valley:
                return Colours().valley;
            case Edited::Terrain:
                return Colours().terrain;
            case Edited::Peak:
                return Colours().peak;
            case Edited::Entry:
                break;
        }
        return Palette().Entry(index_).Colour();
    }

    void Open(Dialog& dialog) {
        dialog.SetTitle(title_);
        dialog.screenPosition = DialogCentredOnScreen(dialog.Template(), program_->mainWindow);
        colour_ = StoredColour();
        // The starting colour and snow value are kept before any slider can change them, since
        // Cancel restores from these copies.
        saved_ = colour_;
        savedSnow_ = Colours().snowPercent;
        SetUpSlider(dialog, kRedSlider, 255, kColourTick, colour_.red);
        SetUpSlider(dialog, kGreenSlider, 255, kColourTick, colour_.green);
        SetUpSlider(dialog, kBlueSlider, 255, kColourTick, colour_.blue);
        if (edited_ == Edited::Peak) SetUpSlider(dialog, kSnowSlider, 100, kSnowTick, savedSnow_);
        // The result starts as the palette's own colour, so pressing OK without moving a slider
        // still gives the entry's present value.
        if (result_ != nullptr) *result_ = colour_;
        PaintPreview(dialog);
    }

    void Scroll(Dialog& dialog, int slider, int code) {
        // TB_ENDTRACK is 8, just above TB_BOTTOM at 7, so the end of a movement is dropped here.
        // Codes 5 to 7 refresh the number only, and codes 0 to 4 go on to apply the colour.
        if (code > platform::TB_BOTTOM) return;
        ShowNumber(dialog, slider);
        // Dragging, Home and End only move the number; the colour follows the next step or the release.
        if (code >= platform::TB_THUMBTRACK) return;
        // The snow position is passed for every kind of dialog, but Apply uses it only for the
        // peak colour.
        Apply(SliderColour(dialog), dialog.Position(kSnowSlider));
        PaintPreview(dialog);
    }

    bool Command(Dialog& dialog, int id) {
        if (id == platform::IDOK) {
            dialog.End(1);
            return true;
        }
        if (id == platform::IDCANCEL) {
            // Earlier steps have already changed the colours and the palette, so Cancel must
            // rebuild them from the saved values and not merely close.
            Apply(saved_, savedSnow_);
            dialog.End(0);
            return true;
        }
        return false;
    }

    // Puts a colour into effect for the kind being edited. Valley and peak rebuild the height
    // palette, terrain the illumination palette, and an entry changes one slot. Without palettes
    // only the editor's own colour_ changes.
    void Apply(Rgb colour, int snow) {
        colour_ = colour;
        if (program_->palettes) {
            switch (edited_) {
                case Edited::Valley:
                    Colours().valley = colour;
                    BuildHeightPalette(Palette(), Colours());
                    break;
                case Edited::Terrain:
                    Colours().terrain = colour;
                    BuildIllumPalette(Palette(), Colours());
                    break;
                case Edited::Peak:
                    Colours().peak = colour;
                    // The clamp comes before the narrowing cast; otherwise a value such as 256
                    // would wrap to 0.
                    Colours().snowPercent = static_cast<std::uint8_t>(std::clamp(snow, 0, 100));
                    BuildHeightPalette(Palette(), Colours());
                    break;
                case Edited::Entry: {
                    // PC_NOCOLLAPSE asks for a palette slot of its own where one is free, instead
                    // of being matched to an equal colour already there.
                    const platform::PaletteEntry entry{colour.red, colour.green, colour.blue,
                                                       platform::PC_NOCOLLAPSE};
                    Palette().SetEntries(index_, std::span(&entry, 1));
                    program_->window.Invalidate(true);
                    *result_ = colour;
                    break;
                }
            }
        }
        ShowPaletteChange(*program_);
    }

    // The patch shows the colour as the display can: the nearest colour of the realised palette.
    void PaintPreview(Dialog& dialog) {
        // The palette is realised first because the nearest slot is looked up in it.
        ShowPaletteChange(*program_);
        dialog.FillItem(kPreview, program_->window.NearestSlot(colour_));
    }

    Program* program_;
    Edited edited_;
    std::string title_;
    int index_;
    Rgb* result_;
    Rgb colour_;
    Rgb saved_;
    int savedSnow_ = 0;
};

int RunColourDialog(Program& program, const char* templateName, Dialog::Procedure procedure) {
    return program.window.DialogBox(*FindDialogTemplate(templateName), std::move(procedure));
}

}  // namespace

platform::LogicalPalette& EditedPalette(ScenePalettes& palettes) {
    // While the map palette is current, edits go to the scene palette; in every other case the
    // current palette itself is edited.
    return palettes.current == PaletteId::Map ? palettes.scene : palettes.Current();
}

void ShowPaletteChange(Program& program) {
    if (!program.palettes) return;
    ScenePalettes& palettes = *program.palettes;
    // The choice here follows the program's stage, not the current palette id, so at the overhead
    // map stage the map palette is realised even while another one is being edited.
    program.window.RealisePalette(program.stage == ProgramStage::OverheadMap ? palettes.map
                                                                             : palettes.Current());
}

Dialog::Procedure BuiltColourDialogProcedure(Program& program, BuiltColour which) {
    if (which == BuiltColour::Valley) return ColourEditor(program, Edited::Valley, "Change Valley Color");
    return ColourEditor(program, Edited::Terrain, "Change Terrain Color");
}

Dialog::Procedure PeakColourDialogProcedure(Program& program) {
    return ColourEditor(program, Edited::Peak, "Change Peak Color");
}

Dialog::Procedure PaletteEntryDialogProcedure(Program& program, int index, std::string title, Rgb& result) {
    return ColourEditor(program, Edited::Entry, std::move(title), index, &result);
}

int ShowBuiltColourDialog(Program& program, BuiltColour which) {
    return RunColourDialog(program, colour_dialog::kTemplateName, BuiltColourDialogProcedure(program, which));
}

int ShowPeakColourDialog(Program& program) {
    return RunColourDialog(program, peak_colour_dialog::kTemplateName, PeakColourDialogProcedure(program));
}

int ShowPaletteEntryDialog(Program& program, int index, std::string title, Rgb& colour) {
    // With no palettes there is no entry to edit, so the answer is the same as for Cancel and the
    // colour is left alone.
    if (!program.palettes) return 0;
    Rgb result = colour;
    const int answer = RunColourDialog(program, colour_dialog::kTemplateName,
                                       PaletteEntryDialogProcedure(program, index, std::move(title), result));
    // The copy is made after Cancel too; by then Apply has put the colour the entry had at opening
    // back into the result.
    colour = result;
    return answer;
}

}  // namespace vorn
