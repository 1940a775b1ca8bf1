/*
 * Takes the place of the renderer behind the GUI. Each drawing override packs its arguments into a
 * DrawCall and appends it to one list, so the list shows the order of drawing, while the texture
 * methods keep a small counted store. A test lets the manager render, then picks calls with
 * Calls() or looks up a texture with Find(). The list grows until the test clears it, so a test
 * that renders more than once clears it in between.
 */
#pragma once

// A canvas that records every drawing call and keeps texture records the way the renderer's
// cache does (shared by name, counted), without any device.

#include <memory>
#include <string>
#include <vector>

#include "gui/gui_canvas.h"
#include "render/render_resource.h"

// One record serves every operation; fields an operation does not use keep their defaults. Some
// operations borrow a field, such as the nine-slice call, which stores its border sizes in uv.
struct DrawCall {
    DrawCall(std::string op, std::string texture = "", FloatRect rect = {}, FloatRect uv = {}, int frame = 0)
        : op(std::move(op)), texture(std::move(texture)), rect(rect), uv(uv), frame(frame) {}
    std::string op;       // the canvas operation's name
    std::string texture;  // the texture's file name, empty for untextured calls
    // The values are given as left, right, top, bottom, whereas an IntRect is written left, top,
    // right, bottom.
    FloatRect rect;
    FloatRect uv;
    int frame = 0;
    uint32_t colour = 0;
    std::string text;
    int flags = 0;
    IntRect scissor;
};

class RecordingCanvas : public GuiCanvas {
public:
    // A repeated name adds to the count of the existing record; a new record keeps its default
    // count, which stands for the first holder. The records are held by pointer, so the returned
    // address stays valid when the vector grows.
    RenderResource* LoadTexture(const std::string& fileName) override {
        for (auto& r : records)
            if (r->name == fileName) {
                ++r->count;
                return r.get();
            }
        auto record = std::make_unique<RenderResource>();
        record->name = fileName;
        records.push_back(std::move(record));
        return records.back().get();
    }
    void CreateResource(RenderResource* record) override { record->created = true; }
    void ReleaseResource(RenderResource*& record) override {
        if (!record) return;
        // While others still hold the record it stays, and the caller's pointer is left as it was;
        // only the last release frees the record and sets the pointer to null.
        if (--record->count > 0) return;
        // The parameter refers to the caller's own pointer and is what the search compares with,
        // so it may be set to null only after the erase.
        std::erase_if(records, [&](const auto& r) { return r.get() == record; });
        record = nullptr;
    }
    void ReplaceTextureFile(RenderResource* record, const std::string& fileName) override {
        // The shared record itself is renamed, so every holder sees the new file, and a later load
        // of the old name makes a fresh record.
        record->name = fileName;
        record->created = true;
    }

    void BeginGui() override { Add(DrawCall("BeginGui")); }
    void SetScissorRect(const IntRect& rect) override {
        DrawCall c{"SetScissorRect"};
        c.scissor = rect;
        Add(c);
    }
    void DisableScissor() override { Add(DrawCall("DisableScissor")); }

    void DrawTexturedRect(RenderResource* texture, const FloatRect& rect) override {
        DrawCall c{"DrawTexturedRect", Name(texture), rect};
        Add(c);
    }
    void DrawTexturedRectUV(const FloatRect& rect, const FloatRect& textureRect, RenderResource* texture) override {
        DrawCall c{"DrawTexturedRectUV", Name(texture), rect, textureRect};
        Add(c);
    }
    void DrawSpriteFrame(const FloatRect& rect, const FloatRect& textureRect, RenderResource* texture,
                         int frame) override {
        DrawCall c{"DrawSpriteFrame", Name(texture), rect, textureRect, frame};
        Add(c);
    }
    void DrawNineSlice(RenderResource* texture, const FloatRect& rect, float border, float borderSize) override {
        // The two border values go into uv.left and uv.right.
        DrawCall c{"DrawNineSlice", Name(texture), rect, FloatRect{border, borderSize, 0, 0}};
        Add(c);
    }
    void DrawColorRect(const FloatRect& rect, uint32_t colour) override {
        DrawCall c{"DrawColorRect", "", rect};
        c.colour = colour;
        Add(c);
    }
    void DrawColorQuad(float x1, float y1, float, float, float x3, float y3, float, float, uint32_t colour) override {
        // Only the first and third corners are kept, as left, top and right, bottom; the other two
        // are ignored.
        DrawCall c{"DrawColorQuad", "", FloatRect{x1, x3, y1, y3}};
        c.colour = colour;
        Add(c);
    }
    void DrawTextInRect(const std::string& text, uint32_t colour, int flags, const FloatRect& rect) override {
        DrawCall c{"DrawTextInRect", "", rect};
        c.colour = colour;
        c.text = text;
        c.flags = flags;
        Add(c);
    }
    void DrawString(uint32_t colour, const std::string& text, float x, float y) override {
        // Text at a point has no size, so it becomes an empty rectangle with its corner at x, y.
        DrawCall c{"DrawString", "", FloatRect{x, x, y, y}};
        c.colour = colour;
        c.text = text;
        Add(c);
    }

    // The calls of one operation, in order.
    std::vector<DrawCall> Calls(const std::string& op) const {
        std::vector<DrawCall> out;
        for (const auto& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
    const RenderResource* Find(const std::string& name) const {
        for (const auto& r : records)
            if (r->name == name) return r.get();
        return nullptr;
    }

    std::vector<DrawCall> calls;
    std::vector<std::unique_ptr<RenderResource>> records;

private:
    // A null texture gets its own mark, which keeps it apart from the empty name of untextured
    // calls.
    static std::string Name(const RenderResource* r) { return r ? r->name : "(none)"; }
    void Add(DrawCall c) { calls.push_back(std::move(c)); }
};

// Compares exactly, without a tolerance, so expected values must be the very floats the widgets
// compute.
inline bool operator==(const FloatRect& a, const FloatRect& b) {
    return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}
