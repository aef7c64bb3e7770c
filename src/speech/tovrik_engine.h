#pragma once

#include <string>

// The program-wide speech state, kept for the life of the process.
struct TovrikEngine {
    // Phrases waiting to be spoken, separated by TAB.
    std::string speechQueue;
    // The phrase the pump has just taken; scratch space for direct speech.
    std::string currentPhrase;
    // While above 0, the next phrase the pump speaks is spoken synchronously.
    int speakSyncNext = 0;
    // The voice count the waiting phases test: 0 when the voice was idle.
    int speechBusy = 0;
    // 0-based number of the selected installed voice.
    int voiceIndex = 0;
    // Speed step 0 to 4; the voice's rate is (step - 2) * 2.
    int speechSpeed = 2;
    // The per-user folder with a trailing "/".
    std::string tempFolder;
};
