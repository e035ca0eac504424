{
    "FragShader": "Line.frag",
    "VtxShader": "VertexTransform.vert"
}
