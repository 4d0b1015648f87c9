#pragma once
// Joins the meshes of a file that holds several (the body parts of one model) into the one
// working mesh: geometry is appended, and groups and materials are matched by name so that the
// parts of one skeleton share their vertex groups.

class CMesh;

// Appends source's vertices, texture vertices, normals and triangles to target, renumbering the
// corners. A vertex group, triangle group or material of source is the target's one of the same
// name, else a new one (a new triangle group takes source's material, damage joint and
// attributes). Target's collapse records no longer match its numbering and are cleared. False,
// with target unchanged, when the result would exceed the mesh limits or memory runs out.
bool AppendMesh(CMesh& target, const CMesh& source);
