#include "harness/fakes.h"

namespace harness {

void Transcript::add(const std::string& kind, const std::string& text) {
    events_.push_back({kind, text});
    if (onEvent) onEvent(events_.back());
}

std::vector<std::string> Transcript::texts(const std::string& kind, size_t from) const {
    std::vector<std::string> out;
    for (size_t i = from; i < events_.size(); ++i) {
        if (events_[i].kind == kind) out.push_back(events_[i].text);
    }
    return out;
}

std::string formatEvent(const Transcript::Event& e) {
    if (e.kind == "end") return "end";
    std::string text;
    for (size_t i = 0; i < e.text.size(); ++i) {
        char c = e.text[i];
        if (c == '\t') {
            text += "\\t";
        } else if (c == '\r') {
            // A CR LF pair is one line break.
            if (i + 1 >= e.text.size() || e.text[i + 1] != '\n') text += "\\n";
        } else if (c == '\n') {
            text += "\\n";
        } else {
            text += c;
        }
    }
    return e.kind + ": " + text;
}

FakeVoice::FakeVoice(Transcript& transcript, std::vector<std::string> names, int ticksPerPhrase)
    : transcript_(transcript), names_(std::move(names)), ticksPerPhrase_(ticksPerPhrase) {}

void FakeVoice::Speak(const std::string& text, bool wait) {
    // Empty text is neither recorded nor timed.
    if (text.empty()) return;
    transcript_.add(wait ? "say-sync" : "say", text);
    if (wait) {
        // The clock is fake: what was queued and this phrase are said at once.
        remaining_ = 0;
        pending_ = 0;
        return;
    }
    // While a phrase is playing, the new one waits in the count; at 2 ticks a phrase, three
    // phrases spoken at once keep the voice Speaking for 6 ticks.
    if (remaining_ > 0) {
        pending_ += 1;
    } else {
        remaining_ = ticksPerPhrase_;
    }
}

std::string FakeVoice::GetDescription(int index) const {
    if (index < 0 || index >= Count()) return "";
    return names_[static_cast<size_t>(index)];
}

int FakeVoice::RunningState() const {
    return remaining_ > 0 ? Speaking : Done;
}

void FakeVoice::advance() {
    if (remaining_ == 0) return;
    remaining_ -= 1;
    // When a phrase ends, the next waiting one starts at once, so the voice never reads Done
    // between queued phrases.
    if (remaining_ == 0 && pending_ > 0) {
        pending_ -= 1;
        remaining_ = ticksPerPhrase_;
    }
}

void FakeSound::play(const std::string& path, bool wait) {
    played.emplace_back(path, wait);
    size_t slash = path.find_last_of('/');
    // Only the file name goes to the transcript, so its lines do not depend on the folder; the
    // full path stays in played.
    transcript_.add("sound", slash == std::string::npos ? path : path.substr(slash + 1));
}

bool FakeConfirm::ask(const std::string& text) {
    if (answers_.empty()) {
        // The flag is never cleared here, so a test can check afterwards whether its script
        // covered every box.
        unanswered_ = true;
        transcript_.add("box", text + " -> (no answer)");
        return false;
    }
    bool ok = answers_.front();
    answers_.pop_front();
    transcript_.add("box", text + (ok ? " -> OK" : " -> Cancel"));
    return ok;
}

plat::ConfirmBox::WarningAnswer FakeConfirm::warn(const std::string& text) {
    notices.push_back(text);
    // With nothing scripted, the answer is a default WarningAnswer.
    if (warningAnswers.empty()) return {};
    const WarningAnswer answer = warningAnswers.front();
    warningAnswers.pop_front();
    return answer;
}

std::string MemorySettings::GetSetting(const std::string& app, const std::string& section,
                                       const std::string& key, const std::string& fallback) {
    auto it = values.find(app + "/" + section + "/" + key);
    return it == values.end() ? fallback : it->second;
}

bool MemorySettings::SaveSetting(const std::string& app, const std::string& section,
                                 const std::string& key, const std::string& value) {
    values[app + "/" + section + "/" + key] = value;
    return true;
}

void FakeHost::End() {
    // Ending twice records only one end event.
    if (ended) return;
    ended = true;
    transcript_.add("end", "");
}

}  // namespace harness
