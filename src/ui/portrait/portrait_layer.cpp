/*
 * Gives a portrait part its node name and forwards drawing to the portrait, which is held by
 * reference and so must outlive the layer.
 */
#include "src/ui/portrait/portrait_layer.h"

#include "src/ui/portrait/character_portrait.h"

namespace zenvar {

namespace {

const char* layer_name(PortraitPart part) {
    switch (part) {
        case PortraitPart::Base:
            return "PortraitBase";
        case PortraitPart::Aura:
            return "PortraitAura";
        case PortraitPart::Body:
            return "PortraitBody";
        case PortraitPart::Finish:
            return "PortraitFinish";
    }
    // Reached only by a value outside the enum, since every enumerator returns above.
    return "PortraitLayer";
}

}  // namespace

PortraitLayer::PortraitLayer(const CharacterPortrait& portrait, PortraitPart part)
    : engine::Node2D(layer_name(part)), portrait_(portrait), part_(part) {}

void PortraitLayer::draw(engine::Canvas& canvas) {
    portrait_.draw_part(canvas, part_);
}

}  // namespace zenvar
