#pragma once
// The base of the text fitters: a component that follows every text change of the label on its
// object (the interface system's notice of any label's change, filtered to its own), from its
// start to its destruction.

#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/UISystem.h"

namespace game {

class LabelTextWatcher : public engine::Component {
public:
    LabelTextWatcher() = default;
    LabelTextWatcher(const LabelTextWatcher& other) : engine::Component(other) {}

protected:
    // Finds the label and starts listening.
    void Watch() {
        label = engine::Ref<engine::Label>(GetComponent<engine::Label>());
        engine::UISystem* ui = engine::UISystem::Current();
        if (!ui || listener) return;
        listener = ui->onAnyTextChanged.Add([ref = engine::Ref<LabelTextWatcher>(this)](engine::Label& changed) {
            if (ref && ref->label.Get() == &changed) ref->OnLabelTextChanged();
        });
    }
    void OnDestroy() override {
        if (engine::UISystem* ui = engine::UISystem::Current(); ui && listener) ui->onAnyTextChanged.Remove(listener);
        listener = 0;
    }
    virtual void OnLabelTextChanged() = 0;

    engine::Ref<engine::Label> label;

private:
    uint64_t listener = 0;
};

}  // namespace game
