#pragma once

// A scripted window, a display of chosen modes and a settings tester that records what it is
// asked: the options dialog's logic without a toolkit.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display_modes.h"
#include "platform/message_box.h"
#include "platform/options_dialog_view.h"
#include "platform/settings_tester.h"

class ScriptedOptionsView : public OptionsDialogView {
public:
    using Step = std::function<OptionsCommand(ScriptedOptionsView&)>;

    void SetChecked(OptionsControl box, bool value) override { checked[box] = value; }
    void SetFieldText(OptionsControl field, const std::string& text, size_t limit) override {
        fields[field] = text;
        limits[field] = limit;
    }
    std::string GetFieldText(OptionsControl field) const override {
        const auto it = fields.find(field);
        return it == fields.end() ? "" : it->second;
    }
    void SetModeLabels(const std::vector<std::string>& newLabels) override {
        labels = newLabels;
        selected = -1;
    }
    int GetSelectedMode() const override { return selected; }
    void Show() override {
        ++shown;
        if (onShow) onShow();
    }
    // The next step of the script acts as the user and names the command it raised; an ended
    // script closes the window.
    OptionsCommand WaitForCommand() override {
        if (script.empty()) return OPTIONS_EXIT;
        Step step = std::move(script.front());
        script.pop_front();
        return step(*this);
    }
    void ShowMessage(const std::string& text, const std::string& caption, MessageBoxIcon icon) override {
        messages.push_back(text);
        ShowMessageBox(nullptr, text, caption, icon);
    }

    // Steps.
    static Step Press(OptionsCommand command) {
        return [command](ScriptedOptionsView&) { return command; };
    }
    static Step Type(OptionsControl field, std::string text) {
        return [field, text](ScriptedOptionsView& v) {
            v.fields[field] = text;
            return OPTIONS_NO_COMMAND;
        };
    }
    // A click on a check box flips it and raises its command.
    static Step Click(OptionsControl box, OptionsCommand command) {
        return [box, command](ScriptedOptionsView& v) {
            v.checked[box] = !v.checked[box];
            return command;
        };
    }
    static Step Choose(int index) {
        return [index](ScriptedOptionsView& v) {
            v.selected = index;
            return OPTIONS_MODE_SELECTED;
        };
    }

    std::map<int, bool> checked;
    std::map<int, std::string> fields;
    std::map<int, size_t> limits;
    std::vector<std::string> labels;
    int selected = -1;
    int shown = 0;
    std::function<void()> onShow;
    std::deque<Step> script;
    std::vector<std::string> messages;
};

class FakeDisplayModes : public DisplayModeSource {
public:
    bool GetDesktopMode(DisplayMode& mode) override {
        if (!hasDesktop) return false;
        mode = desktop;
        return true;
    }
    std::vector<DisplayMode> ListModes(SurfaceFormat format) override {
        asked.push_back(format);
        std::vector<DisplayMode> listed;
        for (const DisplayMode& m : modes)
            if (m.format == format) listed.push_back(m);
        return listed;
    }

    bool hasDesktop = true;
    DisplayMode desktop{1024, 768, 0, D3DFMT_X8R8G8B8};
    std::vector<DisplayMode> modes;  // in the display's order, formats mixed
    std::vector<SurfaceFormat> asked;
};

class RecordingTester : public SettingsTester {
public:
    bool Test(const PresentParameters& params) override {
        asked.push_back(params);
        return answer;
    }
    bool answer = true;
    std::vector<PresentParameters> asked;
};

// Every message box of the test, recorded instead of shown.
class MessageBoxLog {
public:
    MessageBoxLog() {
        SetMessageBoxHandler([this](const std::string& text, const std::string& caption, MessageBoxIcon icon) {
            boxes.push_back({text, caption, icon});
        });
    }
    ~MessageBoxLog() { SetMessageBoxHandler({}); }
    struct Box {
        std::string text, caption;
        MessageBoxIcon icon;
    };
    std::vector<Box> boxes;
};
