/*
 * Two containers are tested here: the circular linked list template, and the C-style VtList that
 * copies raw records. The template's first constructor argument picks how elements are held and
 * the second whether they are destroyed with their node: mode 1 appears both owning and merely
 * referring, mode 2 refers to the caller's elements, and mode 3 stores copies. Walking the
 * template uses one cursor inside the list, bracketed by Lock and Unlock; VtList is walked from a
 * Rewind.
 */
#include "engine/platform/system/VtLinkedListTemplateP.h"

#include "engine/platform/system/VtList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Item {
    int value;
};

// Reads the list through its own cursor and can be called again on the same list, since each walk
// starts from the first element. It moves the cursor, so don't call it in the middle of another
// walk.
std::vector<int> Values(VtLinkedListTemplateP<Item>& list)
{
    std::vector<int> out;
    list.Lock();
    for (; !list.IsEnd(); list.Next())
        out.push_back(list.Current()->value);
    list.Unlock();
    return out;
}

TEST(LinkedList, InsertAtZeroPrependsAndAtCountAppends)
{
    Item a{1}, b{2}, c{3}, d{4};
    VtLinkedListTemplateP<Item> list(2, false);
    list.Insert(0, &a);
    list.Insert(0, &b);
    list.Insert(0, &c);
    // Each insert at 0 goes in front of the earlier ones: 1, then 2 1, then 3 2 1.
    EXPECT_EQ((std::vector<int>{3, 2, 1}), Values(list));
    list.Insert(list.GetCount(), &d);
    EXPECT_EQ((std::vector<int>{3, 2, 1, 4}), Values(list));
}

TEST(LinkedList, SingleNodeIsACircleAndRemovingItStartsAfresh)
{
    Item a{1}, b{2};
    VtLinkedListTemplateP<Item> list(2, false);
    // An empty list accepts an index beyond its count, and the element becomes the sole node. The
    // insert at 3 below shows the same after the list has been emptied again.
    list.Insert(5, &a);
    EXPECT_EQ(&a, list.GetAt(0));
    EXPECT_EQ(&a, list.GetAt(1)); // the circle wraps onto itself
    list.RemoveAt(0);
    EXPECT_EQ(0, list.GetCount());
    list.Insert(3, &b);
    EXPECT_EQ((std::vector<int>{2}), Values(list));
}

TEST(LinkedList, RemoveCurrentOnEverySecondElementVisitsEachOnce)
{
    std::vector<Item> items{{0}, {1}, {2}, {3}, {4}, {5}, {6}};
    VtLinkedListTemplateP<Item> list(2, false);
    for (auto& item : items)
        list.Insert(list.GetCount(), &item);

    std::vector<int> visited;
    list.Lock();
    while (!list.IsEnd()) {
        // The value is read before the branch because RemoveCurrent moves the cursor on, after
        // which Current would give the following element.
        int value = list.Current()->value;
        visited.push_back(value);
        if (value % 2 == 1)
            list.RemoveCurrent(); // the cursor already rests on the next element
        else
            list.Next();
    }
    list.Unlock();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6}), visited);
    EXPECT_EQ((std::vector<int>{0, 2, 4, 6}), Values(list));
}

TEST(LinkedList, CopyModeKeepsAnIndependentCopy)
{
    Item original{7};
    VtLinkedListTemplateP<Item> list(3, true);
    // Insert returns the address of the stored element. In copy mode that differs from the
    // argument, so the change to 99 below leaves the stored 7 alone.
    Item* stored = list.Insert(0, &original);
    EXPECT_NE(&original, stored);
    original.value = 99;
    EXPECT_EQ(7, list.GetAt(0)->value);
}

TEST(LinkedList, EmptyListRefusesIndexedAccessWithoutCrashing)
{
    VtLinkedListTemplateP<Item> list(2, false);
    EXPECT_EQ(nullptr, list.GetAt(0));
    list.RemoveAt(0);
    list.Lock();
    // With no elements there is nothing under the cursor, and the call must leave the list
    // unchanged.
    list.RemoveCurrent();
    EXPECT_TRUE(list.IsEnd());
    EXPECT_EQ(nullptr, list.Current());
    list.Unlock();
    EXPECT_EQ(0, list.GetCount());
}

TEST(LinkedList, RemoveByElementTakesTheFirstMatchOnly)
{
    Item a{1}, b{2};
    VtLinkedListTemplateP<Item> list(2, false);
    list.Insert(0, &a);
    list.Insert(1, &b);
    list.Insert(2, &a);
    // The list holds 1, 2, 1 at this point. Dropping the front match leaves 2, 1; dropping both
    // would leave just 2.
    list.Remove(&a);
    EXPECT_EQ((std::vector<int>{2, 1}), Values(list));
    Item missing{5};
    list.Remove(&missing);
    EXPECT_EQ(2, list.GetCount());
}

// Counts destructions in an int that belongs to the test, so that int has to outlive each object
// pointing to it.
struct Counted {
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    virtual ~Counted() { ++*m_deaths; }
    int* m_deaths;
};

TEST(LinkedList, ObjectModeDestroysElementsOnlyWhenFinalising)
{
    int deaths = 0;
    {
        VtLinkedListTemplateP<Counted> owning(1, true);
        owning.Insert(0, new Counted(&deaths));
        owning.Insert(0, new Counted(&deaths));
        // Removing a node destroys its element at once, giving one death. The other element dies
        // with the list at the end of the block, giving two.
        owning.RemoveAt(0);
        EXPECT_EQ(1, deaths);
    }
    EXPECT_EQ(2, deaths);

    // This object is on the stack, so a list that destroyed it would destroy it a second time at
    // scope end. It is still alive at the last check, which is why the count stays at 2.
    Counted kept(&deaths);
    {
        VtLinkedListTemplateP<Counted> referring(1, false);
        referring.Insert(0, &kept);
    }
    EXPECT_EQ(2, deaths);
}

TEST(LinkedListDeathTest, NonOwningModeWithFinaliseIsFatal)
{
    // Mode 2 doesn't own its elements, so asking it to finalise them is a contradiction, and the
    // constructor ends the process.
    EXPECT_EXIT({ VtLinkedListTemplateP<Item> list(2, true); }, testing::ExitedWithCode(1),
                "^ ERROR!!! : VtLinkedListTemplateP \\.\\.\\. doFinalizeNodeDataWhenNodeIsFreed must be false \n$");
}

TEST(EngineList, CopiesRecordsAndNumbersNodesFromOne)
{
    // These lists never free their nodes: each run's list stays until the process ends.
    VtList* list = VtList_Create(2);
    EXPECT_EQ(2, list->tag);
    int a = 10, b = 20, c = 30;
    // Insert copies the given number of bytes and returns the address of the copy, so setting a to
    // 0 later doesn't reach the stored 10.
    int* first = static_cast<int*>(VtList_Insert(list, 0, &a, sizeof a));
    VtList_Insert(list, 0, &b, sizeof b);
    VtList_Insert(list, VtList_GetCount(list), &c, sizeof c);
    a = 0;
    EXPECT_EQ(10, *first);
    // Ids follow the order of insertion, not the position. The value 10 went in first and has id
    // 1, though 20 now stands before it; 30 came third and has id 3.
    EXPECT_EQ(1, list->first->next->id);
    EXPECT_EQ(3, list->last->id);

    std::vector<int> order;
    for (VtList_Rewind(list); !VtList_IsEnd(list); VtList_Next(list))
        order.push_back(*static_cast<int*>(VtList_Current(list)));
    EXPECT_EQ((std::vector<int>{20, 10, 30}), order);

    // Clearing empties the list and restarts the numbering but keeps the tag, so the same list can
    // be filled again.
    VtList_Clear(list);
    EXPECT_EQ(0, VtList_GetCount(list));
    EXPECT_EQ(2, list->tag);
    VtList_Rewind(list);
    EXPECT_TRUE(VtList_IsEnd(list));
    EXPECT_EQ(30, *static_cast<int*>(VtList_Insert(list, 0, &c, sizeof c)));
    EXPECT_EQ(1, list->first->id) << "numbering starts again from one";
}

} // namespace
