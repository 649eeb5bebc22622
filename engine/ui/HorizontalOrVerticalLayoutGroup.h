// Children in a row or a column, `spacing` apart. Each child keeps its own size along an
// axis unless the group controls that size (then it gets between its minimum and preferred
// size, and a share of any room left by its flexible size); forcing expansion makes every
// child flexible, so they spread over the group.
#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_CLASS(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    static void Reflect(Reflector<HorizontalOrVerticalLayoutGroup>& r);

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_CLASS(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void CalculateLayoutInputHorizontal() override {
        CollectChildren();
        CalcAlongAxis(0, false);
    }
    void CalculateLayoutInputVertical() override {
        CollectChildren();
        CalcAlongAxis(1, false);
    }
    void SetLayoutHorizontal() override {
        CollectChildren();
        SetChildrenAlongAxis(0, false);
    }
    void SetLayoutVertical() override {
        CollectChildren();
        SetChildrenAlongAxis(1, false);
    }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    ENGINE_CLASS(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void CalculateLayoutInputHorizontal() override {
        CollectChildren();
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override {
        CollectChildren();
        CalcAlongAxis(1, true);
    }
    void SetLayoutHorizontal() override {
        CollectChildren();
        SetChildrenAlongAxis(0, true);
    }
    void SetLayoutVertical() override {
        CollectChildren();
        SetChildrenAlongAxis(1, true);
    }
};

}  // namespace engine::ui
