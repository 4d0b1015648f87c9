#pragma once
// The level-of-detail commands of the Model menu.
//
// "Reduce Pol&ygons..." (only while the model has vertices) shows "Mesh <source path>;
// <t> triangles, <v> verteces.", asks for the polygon count and, on OK, reduces the working
// model by its collapse records (ReducePolygons). "Erase LOD" asks "Delete all LOD information
// for this model?" and, on OK, clears the model's collapse records and says "LOD information
// deleted.". "Variable LO&D" is one of the model switches of the main frame.

class CMainFrame;

void BindLodCommands(CMainFrame& frame);

// Reduces m_model to at most `triangles` triangles by replaying its collapse records (computed
// first when it has none), after a snapshot for "&Undo"; the status line says
// "Calculating LOD reduction tables..." while it works and then gives the model's triangle count
// ("<object> (LOD = <n> triangles)"). The reduction renumbers vertices and triangles, so the
// vertex and triangle selections are emptied; the model shape stays selected when it was.
// False, after "Operation failed!" and the status "Failed!", when the snapshot or the
// computation of the records could not be made; with no snapshot the model is not touched.
bool ReducePolygons(CMainFrame& frame, int triangles);
