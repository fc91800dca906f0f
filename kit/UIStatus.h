// A named set of HUD changes applied together: objects shown and hidden, graphics recoloured, pictures
// swapped and animation states played, one set for activation and one for deactivation. Scene data of
// AutoUIStatus, not a component.
#pragma once

#include <string>
#include <vector>

#include "kit/ColorSo.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/core/Fields.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"

namespace Orin {

class UIStatus {
public:
    struct ColorChange {
        Platform::Handle<Platform::Graphic> graphic;
        Platform::Handle<ColorSo> color;
        void Fields(Platform::FieldVisitor& v) {
            v("graphic", graphic);
            v("color", color);
        }
    };
    struct SpriteChange {
        Platform::Handle<Platform::Image> image;
        /// Resource path of the picture.
        std::string sprite;
        void Fields(Platform::FieldVisitor& v) {
            v("image", image);
            v("sprite", sprite);
        }
    };
    struct AnimationChange {
        Platform::Handle<Platform::AnimationPlayer> animation;
        std::string state;
        void Fields(Platform::FieldVisitor& v) {
            v("animation", animation);
            v("state", state);
        }
    };
    using ObjectList = std::vector<Platform::Handle<Platform::SceneObject>>;

    UIStatus() = default;
    explicit UIStatus(std::string name) : StatusName(std::move(name)) {}

    std::string StatusName;

    ObjectList showOnActivate;
    ObjectList hideOnActivate;
    std::vector<ColorChange> colorChangeOnActivate;
    std::vector<SpriteChange> spriteChangeOnActivate;
    std::vector<AnimationChange> animationChangeOnActivate;

    ObjectList showOnDeactivate;
    ObjectList hideOnDeactivate;
    std::vector<ColorChange> colorChangeOnDeactivate;
    std::vector<SpriteChange> spriteChangeOnDeactivate;
    std::vector<AnimationChange> animationChangeOnDeactivate;

    void Fields(Platform::FieldVisitor& v) {
        v("StatusName", StatusName);
        v("showOnActivate", showOnActivate);
        v("hideOnActivate", hideOnActivate);
        v("colorChangeOnActivate", colorChangeOnActivate);
        v("spriteChangeOnActivate", spriteChangeOnActivate);
        v("animationChangeOnActivate", animationChangeOnActivate);
        v("showOnDeactivate", showOnDeactivate);
        v("hideOnDeactivate", hideOnDeactivate);
        v("colorChangeOnDeactivate", colorChangeOnDeactivate);
        v("spriteChangeOnDeactivate", spriteChangeOnDeactivate);
        v("animationChangeOnDeactivate", animationChangeOnDeactivate);
    }

    /// Shows, hides, recolours, swaps pictures and plays states, in that order. Entries that name nothing
    /// are logged and skipped.
    void Activate() const;
    void Deactivate() const;

private:
    void Apply(const char* phase, const ObjectList& show, const ObjectList& hide,
               const std::vector<ColorChange>& colors, const std::vector<SpriteChange>& sprites,
               const std::vector<AnimationChange>& animations) const;
};

} // namespace Orin
