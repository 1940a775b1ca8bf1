#pragma once

// A dialog service that answers from a queue and records every prompt with its arguments. An
// empty queue answers "cancelled", as a person closing the dialog would.

#include <deque>
#include <string>
#include <vector>

#include "platform/dialog_service.h"

struct DialogAnswer {
    int item = -1;             // popup: the chosen index
    bool accepted = false;     // file and text dialogs: chosen / Ok
    std::string text;          // the chosen path or the typed text
};

class ScriptedDialogService : public DialogService {
public:
    int Popup(MainWindow*, const std::vector<std::string>& items) override {
        std::string prompt = "popup";
        for (const std::string& item : items) prompt += " " + item + ";";
        prompts.push_back(prompt);
        return Next().item;
    }
    bool OpenFile(MainWindow*, const std::string& title, const std::string& description, const std::string& pattern,
                  std::string& path) override {
        prompts.push_back(title + " " + description + " " + pattern);
        const DialogAnswer answer = Next();
        if (answer.accepted) path = answer.text;
        return answer.accepted;
    }
    bool TextInput(MainWindow*, const std::string& caption, std::string& text, int limit) override {
        prompts.push_back("text " + caption + " [" + text + "] " + std::to_string(limit));
        const DialogAnswer answer = Next();
        if (answer.accepted) text = answer.text;
        return answer.accepted;
    }

    void Choose(int item) { answers.push_back({item, false, ""}); }
    void File(const std::string& path) { answers.push_back({-1, true, path}); }
    void Type(const std::string& text) { answers.push_back({-1, true, text}); }
    void Cancel() { answers.push_back({}); }

    std::deque<DialogAnswer> answers;
    std::vector<std::string> prompts;

private:
    DialogAnswer Next() {
        if (answers.empty()) return {};
        DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
