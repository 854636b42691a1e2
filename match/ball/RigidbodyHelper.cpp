/*
 * Sets the body's solver iterations at Start, if there is a body.
 */
#include "match/ball/RigidbodyHelper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void RigidbodyHelper::Start() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetSolverIterations(SolverIterations);
}
