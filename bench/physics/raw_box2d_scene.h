#pragma once

// The physics benchmark's scene built on the bare Box2D library, with no listener: the baseline
// the adapter is measured against. Not part of the game.

#include <memory>

struct RawSceneImpl;

class RawBox2dScene {
public:
    // 200 static blocks, 300 dynamic boxes piled above them and 50 sensor bullets flying across;
    // `copies` of that side by side.
    explicit RawBox2dScene(int copies = 1);
    ~RawBox2dScene();
    void Step(float timeStep, int velocityIterations, int positionIterations);
    int BodyCount() const;

private:
    std::unique_ptr<RawSceneImpl> impl_;
};

// The scene's layout, shared with the adapter's side of the benchmark.
struct BenchLayout {
    static constexpr int kBlocks = 200;
    static constexpr int kBoxes = 300;
    static constexpr int kBullets = 50;
    // Copies of the scene stand this far apart, so they never touch.
    static constexpr float kCopyWidth = 80.0f;
    // Block i: a 1 x 0.5 m block in rows of 20; box i: a 0.5 m box above the blocks; bullet i: a
    // small sensor triangle starting left of the blocks moving right at 5 m/s.
    static void Block(int i, float* x, float* y) {
        *x = static_cast<float>(i % 20) * 2.5f;
        *y = 10.0f + static_cast<float>(i / 20) * 6.0f;
    }
    static void Box(int i, float* x, float* y) {
        *x = static_cast<float>(i % 20) * 2.5f + 0.1f * static_cast<float>(i % 3);
        *y = 9.0f - static_cast<float>(i / 20) * 0.6f + static_cast<float>(i / 100) * 6.0f;
    }
    static void Bullet(int i, float* x, float* y) {
        *x = -2.0f - static_cast<float>(i % 5);
        *y = 9.6f + static_cast<float>(i / 5) * 0.3f;
    }

    // Lays out `copies` of the scene, each copy's blocks, then boxes, then bullets:
    // addBox(x, y, halfWidth, halfHeight, density, friction) for each block (density 0: static)
    // and box, addBullet(x, y) for each bullet.
    template <class AddBox, class AddBullet>
    static void Build(int copies, AddBox addBox, AddBullet addBullet) {
        for (int copy = 0; copy < copies; ++copy) {
            const float shift = static_cast<float>(copy) * kCopyWidth;
            float x, y;
            for (int i = 0; i < kBlocks; ++i) {
                Block(i, &x, &y);
                addBox(x + shift, y, 1.0f, 0.25f, 0.0f, 1.0f);
            }
            for (int i = 0; i < kBoxes; ++i) {
                Box(i, &x, &y);
                addBox(x + shift, y, 0.25f, 0.25f, 1.0f, 0.5f);
            }
            for (int i = 0; i < kBullets; ++i) {
                Bullet(i, &x, &y);
                addBullet(x + shift, y);
            }
        }
    }
};
