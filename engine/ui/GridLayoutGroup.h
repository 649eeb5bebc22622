// Children in a grid of equal cells, filled row by row (or column by column) from a
// starting corner. The number of columns comes from a constraint, or from how many cells
// fit the width; the grid as a whole is aligned in the rectangle by childAlignment.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
    ENGINE_CLASS(GridLayoutGroup, LayoutGroup)
public:
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    static void Reflect(Reflector<GridLayoutGroup>& r);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    float flexibleWidth() const override { return -1; }
    float flexibleHeight() const override { return -1; }

private:
    int FittingCount(float space, float cell, float gap, float pad) const;
};

}  // namespace engine::ui

ENGINE_ENUM_NAMES(engine::ui::GridCorner, {engine::ui::GridCorner::UpperLeft, "UpperLeft"},
                  {engine::ui::GridCorner::UpperRight, "UpperRight"},
                  {engine::ui::GridCorner::LowerLeft, "LowerLeft"},
                  {engine::ui::GridCorner::LowerRight, "LowerRight"})
ENGINE_ENUM_NAMES(engine::ui::GridAxis, {engine::ui::GridAxis::Horizontal, "Horizontal"},
                  {engine::ui::GridAxis::Vertical, "Vertical"})
ENGINE_ENUM_NAMES(engine::ui::GridConstraint, {engine::ui::GridConstraint::Flexible, "Flexible"},
                  {engine::ui::GridConstraint::FixedColumnCount, "FixedColumnCount"},
                  {engine::ui::GridConstraint::FixedRowCount, "FixedRowCount"})
