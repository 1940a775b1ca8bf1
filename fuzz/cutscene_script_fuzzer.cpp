// Feeds arbitrary bytes to the cutscene script reader and compiles what it read: one box at most
// from reading, commands and parameters within their limits, and every key frame finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cutscene/cutscene_compiler.h"
#include "cutscene/cutscene_script.h"
#include "platform/message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int boxes = 0;
    SetMessageBoxHandler([&](const std::string& text, const std::string&, MessageBoxIcon) {
        ++boxes;
        if (text.size() > CUTSCENE_TEXT_LIMIT + 40) __builtin_trap();
    });
    const CutsceneScript script = ParseCutsceneScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (boxes > 1 || script.loaded == (boxes == 1)) __builtin_trap();
    if (script.commands.size() > size) __builtin_trap();
    for (const CutsceneCommand& command : script.commands)
        if (command.parameters.size() > CUTSCENE_TEXT_LIMIT || command.opcode >= OP_COUNT) __builtin_trap();
    const CompiledCutscene compiled = CompileCutscene(script, [](const std::string&) { return nullptr; });
    for (const CutsceneKeyFrame& frame : compiled.playerTrack) {
        const CutsceneKeyFrame half = InterpolateKeyFrame(frame, compiled.playerTrack.back(), 0.5f);
        for (float v : {frame.transform.position.x, frame.transform.position.y, half.transform.R.col1.x,
                        half.transform.R.col1.y})
            if (!std::isfinite(v)) __builtin_trap();
    }
    SetMessageBoxHandler({});
    return 0;
}
