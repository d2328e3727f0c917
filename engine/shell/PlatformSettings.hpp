// The window's own tuning, all of it content: content/platform/window.json (window, pacing, input,
// rumble) and content/platform/render.json (sprites, 9-slices, shaders, fonts, glyph atlas).
// Every field is required, so the content files are the only place a value is written.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Settings.hpp"
#include "engine/haptics/RumbleHaptics.hpp"
#include "engine/ui/ScreenInsets.hpp"

namespace engine {

/// The floating on-screen joystick, measured in a canvas of its own like the UI's.
struct JoystickSettings {
    Vec2 referenceResolution;         ///< canvas units the sizes below are measured in
    float matchWidthOrHeight = 0.0f;  ///< 0 follows the width ratio, 1 the height ratio
    float radius = 0.0f;              ///< canvas units: knob travel for a full axis; also the base's drawn radius
    float knobRadius = 0.0f;          ///< canvas units: drawn radius of the knob
    float deadZone = 0.0f;            ///< fraction 0..1 of the travel that still reads as 0
    std::string baseSprite;           ///< content path of the base image
    std::string knobSprite;           ///< content path of the knob image
    Color color;                      ///< tint of both images (alpha: translucency)

    static void DescribeFields(Schema<JoystickSettings>& s) {
        s.Field("referenceResolution", &JoystickSettings::referenceResolution);
        s.Field("matchWidthOrHeight", &JoystickSettings::matchWidthOrHeight);
        s.Field("radius", &JoystickSettings::radius);
        s.Field("knobRadius", &JoystickSettings::knobRadius);
        s.Field("deadZone", &JoystickSettings::deadZone);
        s.Field("baseSprite", &JoystickSettings::baseSprite);
        s.Field("knobSprite", &JoystickSettings::knobSprite);
        s.Field("color", &JoystickSettings::color);
    }
};

struct WindowSettings {
    std::string title;
    int width = 0;  ///< window size at start, screen points
    int height = 0;
    float maxAspect = 0.0f;        ///< widest game area (width / height); wider windows letterbox it
    Color letterboxColor;          ///< the bars beside a letterboxed game area
    int defaultFrameRate = 0;      ///< frames per second when the game asks for none (-1)
    int decorativeFrameRate = 0;   ///< most frames per second drawn for decorative motion alone
    float maxFrameSeconds = 0.0f;  ///< a longer frame (a stall, a debugger stop) counts as this long
    float gamepadDeadZone = 0.0f;  ///< 0..1 of a stick's travel that reads as 0
    /// The screen's unsafe edges to keep the UI clear of, drawable pixels: none for a desktop window
    /// (SDL reports none); a phone's notch and corners to try layouts with. The browser's page
    /// reports its own (CSS env(safe-area-inset-*)) and those count instead.
    ui::ScreenInsets safeInsets;
    JoystickSettings joystick;
    std::vector<RumbleSetting> rumble;

    static void DescribeFields(Schema<WindowSettings>& s) {
        s.Field("title", &WindowSettings::title);
        s.Field("width", &WindowSettings::width);
        s.Field("height", &WindowSettings::height);
        s.Field("maxAspect", &WindowSettings::maxAspect);
        s.Field("letterboxColor", &WindowSettings::letterboxColor);
        s.Field("defaultFrameRate", &WindowSettings::defaultFrameRate);
        s.Field("decorativeFrameRate", &WindowSettings::decorativeFrameRate);
        s.Field("maxFrameSeconds", &WindowSettings::maxFrameSeconds);
        s.Field("gamepadDeadZone", &WindowSettings::gamepadDeadZone);
        s.Field("safeInsets", &WindowSettings::safeInsets);
        s.Field("joystick", &WindowSettings::joystick);
        s.Field("rumble", &WindowSettings::rumble);
    }

    /// Reads content/platform/window.json (or another content path); ContentError on bad content.
    static WindowSettings Load(const std::string& contentPath = "platform/window.json");
};

/// A font file to try: an absolute path, or a path relative to the content folder.
struct FontCandidate {
    std::string file;
    int face = 0;  ///< face index inside a collection (.ttc)

    static void DescribeFields(Schema<FontCandidate>& s) {
        s.Field("file", &FontCandidate::file);
        s.Field("face", &FontCandidate::face);
    }
};

/// Glyphs rendered into the atlas before the first frame (GlyphPlan).
struct GlyphPrerenderSettings {
    /// Characters numbers formatted in code can show besides the locale table's ("0123456789.-").
    std::string characters;
    /// How far past its size at rest a label can grow while it bounces in (1 for not at all).
    float overshoot = 1.0f;
    /// Rendering ahead stops where the atlas would grow taller than this; 0 renders nothing ahead.
    int atlasHeight = 0;

    static void DescribeFields(Schema<GlyphPrerenderSettings>& s) {
        s.Field("characters", &GlyphPrerenderSettings::characters);
        s.Field("overshoot", &GlyphPrerenderSettings::overshoot);
        s.Field("atlasHeight", &GlyphPrerenderSettings::atlasHeight);
    }
};

struct FontSettings {
    /// The font the content chooses; when its file is empty the search list is tried in order.
    FontCandidate chosen;
    std::vector<FontCandidate> search;
    int atlasWidth = 0;                ///< glyph atlas texture width, pixels
    int atlasHeight = 0;               ///< its first height; it doubles when full...
    int maxAtlasHeight = 0;            ///< ...up to this (and the GPU's limit), then it starts over
    int maxGlyphPixels = 0;            ///< largest glyph size rasterised; bigger text is scaled up from it
    GlyphPrerenderSettings prerender;  ///< optional: nothing is rendered ahead without it

    static void DescribeFields(Schema<FontSettings>& s) {
        s.Field("chosen", &FontSettings::chosen);
        s.Field("search", &FontSettings::search);
        s.Field("atlasWidth", &FontSettings::atlasWidth);
        s.Field("atlasHeight", &FontSettings::atlasHeight);
        s.Field("maxAtlasHeight", &FontSettings::maxAtlasHeight);
        s.Field("maxGlyphPixels", &FontSettings::maxGlyphPixels);
        s.Optional("prerender", &FontSettings::prerender);
    }
};

struct RenderSettings {
    float spritePixelsPerUnit = 0.0f;  ///< a sprite is (image pixels / this) world units, times its object's scale
    float sliceUnitsPerPixel = 0.0f;   ///< canvas units per image pixel of a 9-slice border
    std::string shaders;               ///< content path of the shader index
    std::string slices;                ///< content path of the 9-slice borders (may be missing)
    std::string spriteSheet;           ///< content path of the rich-text sprite sheet
    /// Content folder whose PNG images are packed into the sprite atlas before the first frame
    /// (a page updated while frames still draw from it would stall them); empty for none.
    std::string atlasFolder;
    FontSettings font;

    static void DescribeFields(Schema<RenderSettings>& s) {
        s.Field("spritePixelsPerUnit", &RenderSettings::spritePixelsPerUnit);
        s.Field("sliceUnitsPerPixel", &RenderSettings::sliceUnitsPerPixel);
        s.Field("shaders", &RenderSettings::shaders);
        s.Field("slices", &RenderSettings::slices);
        s.Field("spriteSheet", &RenderSettings::spriteSheet);
        s.Field("atlasFolder", &RenderSettings::atlasFolder);
        s.Field("font", &RenderSettings::font);
    }

    /// Reads content/platform/render.json (or another content path); ContentError on bad content.
    static RenderSettings Load(const std::string& contentPath = "platform/render.json");
};

}  // namespace engine
