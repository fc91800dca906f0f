/*
 * Carries out one phase of a status: Activate and Deactivate each hand their own five lists to
 * Apply, which walks them in a fixed order and changes the live objects. Nothing is remembered
 * between calls, so Deactivate does not undo Activate; it makes just the changes listed for it. A
 * missing target costs its own entry and the rest still run.
 */
#include "kit/UIStatus.h"

#include "kit/EX_SceneObject.h"
#include "platform/core/Log.h"

namespace Orin {

void UIStatus::Activate() const {
    Apply("OnActivate", showOnActivate, hideOnActivate, colorChangeOnActivate, spriteChangeOnActivate,
          animationChangeOnActivate);
}

void UIStatus::Deactivate() const {
    Apply("OnDeactivate", showOnDeactivate, hideOnDeactivate, colorChangeOnDeactivate, spriteChangeOnDeactivate,
          animationChangeOnDeactivate);
}

// Shows run before hides, so an object in both lists ends hidden.
void UIStatus::Apply(const char* phase, const ObjectList& show, const ObjectList& hide,
                     const std::vector<ColorChange>& colors, const std::vector<SpriteChange>& sprites,
                     const std::vector<AnimationChange>& animations) const {
    // Rebuilds the field name from list and phase: "show", "OnActivate" and index 2 give
    // showOnActivate[2], which points at the entry in scene data.
    auto skipped = [&](const char* list, std::size_t i, const char* what) {
        Platform::LogError("UIStatus '{0}': {1}{2}[{3}] has no {4}; skipped", StatusName, list, phase, i, what);
    };
    for (std::size_t i = 0; i < show.size(); ++i) {
        if (Platform::SceneObject* o = show[i].Get()) {
            EX_SceneObject::SetActiveSelf(*o, true);
        } else {
            skipped("show", i, "object");
        }
    }
    for (std::size_t i = 0; i < hide.size(); ++i) {
        if (Platform::SceneObject* o = hide[i].Get()) {
            EX_SceneObject::SetActiveSelf(*o, false);
        } else {
            skipped("hide", i, "object");
        }
    }
    for (std::size_t i = 0; i < colors.size(); ++i) {
        Platform::Graphic* graphic = colors[i].graphic.Get();
        const ColorSo* color = colors[i].color.Get();
        // One report per entry: when both handles are empty, only the graphic is named.
        if (!graphic) {
            skipped("colorChange", i, "graphic");
        } else if (!color) {
            skipped("colorChange", i, "colour asset");
        } else {
            graphic->SetColor(color->color);
        }
    }
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (Platform::Image* image = sprites[i].image.Get()) {
            image->SetSprite(sprites[i].sprite);
        } else {
            skipped("spriteChange", i, "image");
        }
    }
    for (std::size_t i = 0; i < animations.size(); ++i) {
        if (Platform::AnimationPlayer* player = animations[i].animation.Get()) {
            // The result is dropped, since the player logs an unknown state itself and keeps its
            // current one.
            player->Play(animations[i].state);
        } else {
            skipped("animationChange", i, "animation player");
        }
    }
}

} // namespace Orin
