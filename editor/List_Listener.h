#pragma once

class HvsList;

// Told when the user picks a row of a numbered list; the list's pickedRow
// says which.
class List_Listener
{
public:
    virtual ~List_Listener() = default;
    virtual void Action_List_ (HvsList* list) = 0;
};
